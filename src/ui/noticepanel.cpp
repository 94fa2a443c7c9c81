/*
 * Keeps each notice's text under its key in an ordered map and redraws the label after every set
 * or clear: a warning icon as tall as a line of the font while any notice exists, with all the
 * texts, in key order, as the tooltip and the accessible description.
 */
#include "ui/noticepanel.h"

#include <QStringList>
#include <QStyle>

namespace quenvo {

NoticePanel::NoticePanel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("noticePanel"));
    setAlignment(Qt::AlignCenter);
}

void NoticePanel::setNotice(Notice notice, const QString &text)
{
    // A key that is already set gets its text replaced; no second entry is added.
    m_notices[notice] = text;
    showNotices();
}

void NoticePanel::clearNotice(Notice notice)
{
    // Clearing a key that is not set erases nothing, but the label is still redrawn.
    m_notices.erase(notice);
    showNotices();
}

void NoticePanel::showNotices()
{
    if (m_notices.empty()) {
        clear();
        setToolTip({});
        setAccessibleDescription({});
        return;
    }
    const int size = fontMetrics().height();
    setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    QStringList texts;
    for (const auto &[notice, text] : m_notices)
        texts.append(text);
    // A blank line separates one notice from the next.
    const QString all = texts.join(QStringLiteral("\n\n"));
    setToolTip(all);
    setAccessibleDescription(all);
}

} // namespace quenvo

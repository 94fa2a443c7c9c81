#pragma once

#include <QLabel>

#include <map>

namespace quenvo {

// The status bar's panel for things a technician should know: a warning sign while any
// notice is up, every notice in its tooltip. Notices come from different places and
// stand side by side; each keeps its own key.
class NoticePanel final : public QLabel
{
    Q_OBJECT

public:
    enum class Notice
    {
        ReceiveQueue
    };

    explicit NoticePanel(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(NoticePanel)

    void setNotice(Notice notice, const QString &text);
    void clearNotice(Notice notice);
    bool hasNotice() const { return !m_notices.empty(); }

private:
    void showNotices();

    std::map<Notice, QString> m_notices;
};

} // namespace quenvo

/*
 * A dialog that previews and runs a change of network settings on many displays. The settings come
 * either from three batch fields (start address, mask, gateway) or from a plan file, in which case
 * the fields are hidden. Once all three fields parse, edits are emitted as batchSettingsEdited.
 * setPreview() fills the table, Start emits the ticks, and setRunning(), setProgress() and
 * setRowState() report the run. Progress during a run is folded into one redraw per event-loop
 * turn, and Cancel asks a running change to stop, or closes the dialog otherwise.
 */
#include "ui/changerundialog.h"

#include "devicelist/displayrecord.h"
#include "ui/ipaddressedit.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quenvo {

namespace {

enum PreviewColumn
{
    NamePreviewColumn,
    MacPreviewColumn,
    AddressPreviewColumn,
    ProblemPreviewColumn,
    StatePreviewColumn,
    PreviewColumnCount,
};

IpAddressEdit *makeAddressField(QWidget *parent, const char *name)
{
    auto *field = new IpAddressEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setFixedSize(129, 21);
    field->setCursorShape(Qt::IBeamCursor);
    return field;
}

QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

} // namespace

ChangeRunDialog::ChangeRunDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("changeRunDialog"));
    // Closing this dialog does not count towards closing the last window, so the application does
    // not quit when it is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // A zero-interval single-shot timer fires once control returns to the event loop, so a burst
    // of setProgress() calls redraws the bar once.
    m_progressPending.setSingleShot(true);
    m_progressPending.setInterval(0);
    connect(&m_progressPending, &QTimer::timeout, this, &ChangeRunDialog::showProgress);
    buildControls();
}

void ChangeRunDialog::buildControls()
{
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);

    m_batchFields = new QWidget(this);
    auto *fields = new QFormLayout(m_batchFields);
    fields->setContentsMargins(0, 0, 0, 0);
    m_startEdit = makeAddressField(m_batchFields, "startAddressEdit");
    m_maskEdit = makeAddressField(m_batchFields, "batchMaskEdit");
    m_gatewayEdit = makeAddressField(m_batchFields, "batchGatewayEdit");
    layout->addWidget(m_batchFields);
    // Captions are created empty and filled in by retranslateTexts(), which finds them again
    // through labelForField(). The buddy ties each caption to its field.
    for (IpAddressEdit *field : {m_startEdit, m_maskEdit, m_gatewayEdit}) {
        auto *caption = new QLabel(m_batchFields);
        caption->setBuddy(field);
        fields->addRow(caption, field);
        connect(field, &IpAddressEdit::addressChanged, this, &ChangeRunDialog::emitBatchSettings);
    }

    m_previewTable = new QTableWidget(0, PreviewColumnCount, this);
    m_previewTable->setObjectName(QStringLiteral("previewTable"));
    m_previewTable->verticalHeader()->hide();
    m_previewTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_previewTable->setWordWrap(false);
    m_previewTable->horizontalHeader()->setStretchLastSection(true);
    // The state column gets no width because, as the last section, it stretches over what is left.
    for (const auto &[column, width] :
         {std::pair{NamePreviewColumn, 120}, std::pair{MacPreviewColumn, 140},
          std::pair{AddressPreviewColumn, 220}, std::pair{ProblemPreviewColumn, 160}})
        m_previewTable->setColumnWidth(column, width);
    layout->addWidget(m_previewTable);

    m_reasonLabel = new QLabel(this);
    m_reasonLabel->setObjectName(QStringLiteral("reasonLabel"));
    m_reasonLabel->setWordWrap(true);
    m_reasonLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_reasonLabel);

    auto *buttons = new QHBoxLayout;
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("runProgressBar"));
    m_progressBar->setValue(0);
    m_progressBar->setFormat(QStringLiteral("%v / %m"));
    buttons->addWidget(m_progressBar, 1);
    m_startButton = new QPushButton(this);
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_startButton->setAutoDefault(false);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    // The ticks are read at the click, one per preview row, in the order setPreview() received the
    // rows.
    connect(m_startButton, &QPushButton::clicked, this, [this] { emit startRequested(tickedRows()); });
    connect(m_cancelButton, &QPushButton::clicked, this, &ChangeRunDialog::cancelOrClose);
    // Object names serve only until retranslateTexts() below replaces them with translated names.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_startButton, m_cancelButton, m_previewTable, m_progressBar,
                                          m_startEdit, m_maskEdit, m_gatewayEdit})
        widget->setAccessibleName(widget->objectName());
    retranslateTexts();
}

void ChangeRunDialog::retranslateTexts()
{
    showTitle();
    // The layout is the QFormLayout built in buildControls(), and each caption is the QLabel added
    // there; this is what makes both casts hold.
    auto *fields = static_cast<QFormLayout *>(m_batchFields->layout());
    for (const auto &[field, caption] :
         {std::pair{m_startEdit, tr("起始IP地址：")}, std::pair{m_maskEdit, tr("子网掩码：")},
          std::pair{m_gatewayEdit, tr("网关：")}})
        static_cast<QLabel *>(fields->labelForField(field))->setText(caption);
    m_previewTable->setHorizontalHeaderLabels(
        {tr("名称"), tr("MAC地址"), tr("当前IP → 新IP"), tr("问题"), tr("状态")});
    m_startButton->setText(tr("开始"));
    m_cancelButton->setText(tr("取消"));
    // Built from the stored counts, so a language change during a run keeps the current numbers.
    m_progressBar->setToolTip(tr("已发送 %1 / %2").arg(m_sent).arg(m_toSend));
    m_startButton->setAccessibleName(m_startButton->text());
    m_cancelButton->setAccessibleName(m_cancelButton->text());
    m_startEdit->setAccessibleName(tr("起始IP地址"));
    m_maskEdit->setAccessibleName(tr("子网掩码"));
    m_gatewayEdit->setAccessibleName(tr("网关"));
    m_previewTable->setAccessibleName(tr("预览"));
    m_progressBar->setAccessibleName(tr("进度"));
}

void ChangeRunDialog::showTitle()
{
    setWindowTitle(m_planFileName ? tr("执行计划：%1").arg(*m_planFileName) : tr("批量修改"));
}

void ChangeRunDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateTexts();
    QDialog::changeEvent(event);
}

void ChangeRunDialog::showBatch(const std::optional<BatchSettings> &proposal)
{
    m_planFileName.reset();
    showTitle();
    m_batchFields->show();
    // Filling the fields emits addressChanged for each one. While m_filling is set,
    // emitBatchSettings() does not send the proposal back as an edit.
    m_filling = true;
    if (proposal) {
        m_startEdit->setIpString(proposal->start.toString());
        m_maskEdit->setIpString(proposal->mask.toString());
        m_gatewayEdit->setIpString(proposal->gateway.toString());
    } else {
        for (IpAddressEdit *field : {m_startEdit, m_maskEdit, m_gatewayEdit})
            field->clear();
    }
    m_filling = false;
    // The summary and bar are reset, but the previous preview rows stay until the next
    // setPreview().
    setSummary({});
    setProgress(0, 0, 0, 0);
    show();
    raise();
    activateWindow();
}

void ChangeRunDialog::showPlan(const QString &fileName)
{
    m_planFileName = fileName;
    showTitle();
    // A plan brings its own settings, so the batch fields are hidden and emit nothing.
    m_batchFields->hide();
    setSummary({});
    setProgress(0, 0, 0, 0);
    show();
    raise();
    activateWindow();
}

void ChangeRunDialog::emitBatchSettings()
{
    // Nothing is emitted while filling or running, nor until all three fields are complete and
    // parse, so partial input never reaches the receiver.
    if (m_filling || m_running)
        return;
    if (!m_startEdit->isComplete() || !m_maskEdit->isComplete() || !m_gatewayEdit->isComplete())
        return;
    const auto start = readAddress(m_startEdit->ipString().toLatin1());
    const auto mask = readAddress(m_maskEdit->ipString().toLatin1());
    const auto gateway = readAddress(m_gatewayEdit->ipString().toLatin1());
    if (start && mask && gateway)
        emit batchSettingsEdited({*start, *mask, *gateway});
}

void ChangeRunDialog::setPreview(const QList<PreviewRow> &rows, const QString &reason)
{
    m_rowOfMac.clear();
    // Emptying the table first drops every item of the previous preview.
    m_previewTable->setRowCount(0);
    m_previewTable->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const PreviewRow &preview = rows[row];
        // setRowState() finds rows by MAC through this map; with a duplicate MAC, the later row
        // wins.
        m_rowOfMac.insert(preview.mac, row);
        QTableWidgetItem *name = textItem(preview.name);
        // A row with a problem goes only when the user ticks it; one that nothing
        // overrides cannot be ticked.
        name->setFlags(name->flags() | (preview.overridable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
        // A clean row starts ticked even when it is not overridable; it is then sent and the user
        // cannot untick it.
        name->setCheckState(preview.clean ? Qt::Checked : Qt::Unchecked);
        m_previewTable->setItem(row, NamePreviewColumn, name);
        m_previewTable->setItem(row, MacPreviewColumn, textItem(preview.macText));
        m_previewTable->setItem(row, AddressPreviewColumn, textItem(preview.addressMove));
        m_previewTable->setItem(row, ProblemPreviewColumn, textItem(preview.problemTexts.join(u' ')));
        m_previewTable->setItem(row, StatePreviewColumn, textItem({}));
    }
    m_reasonLabel->setText(reason);
    // Start needs at least one row and no run in progress.
    m_startButton->setEnabled(!m_running && !rows.isEmpty());
}

QList<bool> ChangeRunDialog::tickedRows() const
{
    QList<bool> ticked;
    // Every row has a name item, since setPreview() sets all columns of each row.
    for (int row = 0; row < m_previewTable->rowCount(); ++row)
        ticked.append(m_previewTable->item(row, NamePreviewColumn)->checkState() == Qt::Checked);
    return ticked;
}

void ChangeRunDialog::setRunning(bool running)
{
    m_running = running;
    // A preview is sent once: another run needs a fresh one, from the fields or a plan.
    m_startButton->setEnabled(false);
    // The fields are locked during a run so an edit cannot emit new settings mid-run.
    m_batchFields->setEnabled(!running);
    if (!running) {
        // The run's last counts are shown as it ends.
        if (m_progressPending.isActive())
            showProgress();
        return;
    }
    // The ticks are fixed for the run: flags only, drawn once, not one change per row.
    QAbstractItemModel *rows = m_previewTable->model();
    // With the model's signals blocked, the view hears of no change, hence the explicit viewport
    // update below.
    const QSignalBlocker quiet(rows);
    for (int row = 0; row < m_previewTable->rowCount(); ++row) {
        QTableWidgetItem *name = m_previewTable->item(row, NamePreviewColumn);
        name->setFlags(name->flags() & ~Qt::ItemIsUserCheckable);
    }
    m_previewTable->viewport()->update();
}

void ChangeRunDialog::setProgress(int sent, int toSend, int finished, int total)
{
    m_sent = sent;
    m_toSend = toSend;
    m_finished = finished;
    m_total = total;
    // Outside a run the counts are drawn at once. During a run only the first call of a burst
    // starts the timer; later calls just replace the counts it will draw.
    if (!m_running)
        showProgress();
    else if (!m_progressPending.isActive())
        m_progressPending.start();
}

void ChangeRunDialog::showProgress()
{
    m_progressPending.stop();
    // A maximum of at least 1 keeps the bar from turning into a busy indicator, which QProgressBar
    // shows when minimum and maximum are both 0.
    m_progressBar->setMaximum(std::max(m_total, 1));
    m_progressBar->setValue(m_finished);
    m_progressBar->setToolTip(tr("已发送 %1 / %2").arg(m_sent).arg(m_toSend));
}

void ChangeRunDialog::setRowState(const QByteArray &mac, const QString &state)
{
    // A MAC that is not in the preview gives -1 and is ignored.
    const int row = m_rowOfMac.value(mac, -1);
    if (row >= 0)
        m_previewTable->item(row, StatePreviewColumn)->setText(state);
}

void ChangeRunDialog::setSummary(const QString &text)
{
    m_reasonLabel->setText(text);
}

void ChangeRunDialog::cancelOrClose()
{
    // During a run Cancel only asks for a stop; the dialog stays open to show how the run ends.
    if (m_running)
        emit cancelRequested();
    else
        close();
}

} // namespace quenvo

#pragma once

#include "commissioning/batchaddresses.h"
#include "commissioning/changepreview.h"

#include <QDialog>
#include <QHash>
#include <QTimer>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace quenvo {

class IpAddressEdit;

// The preview and run of many changes at once, a batch of addresses (批量修改) or a plan:
// one row per display with its problems, rows with a problem unticked until the user ticks
// them, a progress bar and each row's state once 开始 is pressed. It shows what its owner
// gives it and emits what the user asked for; its owner checks, sends and confirms.
class ChangeRunDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit ChangeRunDialog(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ChangeRunDialog)

    // A batch: the address fields, filled with the proposal when there is one.
    void showBatch(const std::optional<BatchSettings> &proposal);
    // A plan read from `fileName`: no address fields.
    void showPlan(const QString &fileName);
    // The rows to preview, or, with no rows, why there are none.
    void setPreview(const QList<PreviewRow> &rows, const QString &reason = {});
    // Whether each preview row is ticked, in their order.
    QList<bool> tickedRows() const;

    // While a run goes on the preview and the fields are fixed, 开始 is disabled and 取消
    // stops the run instead of closing the dialog.
    void setRunning(bool running);
    // While a run goes on, the bar takes the latest counts once per turn of the event loop.
    void setProgress(int sent, int toSend, int finished, int total);
    void setRowState(const QByteArray &mac, const QString &state);
    // A line under the table: what the run came to.
    void setSummary(const QString &text);

signals:
    // The batch's start, mask and gateway, whenever all three are complete and one changes.
    void batchSettingsEdited(const BatchSettings &settings);
    void startRequested(const QList<bool> &ticked);
    void cancelRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    // Every caption, header and button in the language in use; what the owner gave (the
    // rows, their problems and states, the summary) stays as it was said.
    void retranslateTexts();
    void showTitle();
    void emitBatchSettings();
    void cancelOrClose();
    void showProgress();

    QWidget *m_batchFields = nullptr;
    IpAddressEdit *m_startEdit = nullptr;
    IpAddressEdit *m_maskEdit = nullptr;
    IpAddressEdit *m_gatewayEdit = nullptr;
    QTableWidget *m_previewTable = nullptr;
    QLabel *m_reasonLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QHash<QByteArray, int> m_rowOfMac;
    // The plan shown, none for a batch: the title names it in any language.
    std::optional<QString> m_planFileName;
    int m_sent = 0;
    int m_toSend = 0;
    int m_finished = 0;
    int m_total = 0;
    // A new value repaints the bar at once, and a run reports every display's end: while it
    // runs, the counts wait here for the next turn of the event loop.
    QTimer m_progressPending;
    bool m_running = false;
    // Filling the fields from a proposal asks for no preview of each half-filled state.
    bool m_filling = false;
};

} // namespace quenvo

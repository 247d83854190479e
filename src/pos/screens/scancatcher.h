#pragma once
// Keeps barcode scans on the sale screen from being lost. A scanner types
// the code's characters much faster than a person and ends with Enter. When
// such a burst reaches a button, a list, a grid or a watched field of the
// window, the characters are held back and the Enter never reaches the
// control: the code is handed to `onScan` instead. Keys typed at a person's
// pace reach their control as before, a moment later.
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace trv {

class ScanCatcher : public QObject {
    Q_OBJECT
public:
    // Watches the key presses that reach the controls of `window`.
    ScanCatcher(QWidget* window, std::function<void(const QString&)> onScan);
    ~ScanCatcher() override;

    // Characters that are a control's own keys (the order grid's "+" and
    // "-"): they act at once and end any burst.
    void passAtOnce(QWidget* control, const QString& chars);
    // A field whose keys are watched too (the money boxes): a scan that
    // reaches it goes to `onScan`, the field gets back the text it had
    // before, and the Enter does not act. A person's keys reach it at once.
    void watchField(QLineEdit* field);

    // Longest pause between two characters of one scan, in milliseconds.
    static constexpr int kGapMs = 50;
    // Fewest characters that make a scan.
    static constexpr int kMinLength = 3;

    // The time, in milliseconds, by which keys are told to be a scanner's
    // burst or a person's typing: a steady clock unless a test sets another.
    static std::function<qint64()>& clock();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool watched(QObject* o) const;
    bool fieldKey(QLineEdit* field, QKeyEvent* k);
    void replay();  // hands the held keys to their control, in order
    void flushDue();  // replays once the gap since the last key is over

    QWidget* m_window;
    QList<QPair<QPointer<QWidget>, QString>> m_own;
    QList<QPointer<QLineEdit>> m_fields;
    QPointer<QLineEdit> m_burstField;  // the field the current burst went to
    QString m_burst;                   // its characters
    QString m_before;                  // the field's text before it
    std::function<void(const QString&)> m_onScan;
    QPointer<QWidget> m_target;
    QList<std::shared_ptr<QKeyEvent>> m_held;
    QString m_text;
    qint64 m_last = 0;
    QTimer m_flush;
    bool m_replaying = false;
};

} // namespace trv

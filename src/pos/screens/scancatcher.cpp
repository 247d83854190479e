/*
 * Tells scanner bursts from a person's typing by timing key presses on one clock. An
 * application-wide filter holds back printable keys aimed at a watched button or list. A quick
 * Enter that ends a long enough burst hands the held characters to onScan; otherwise they are
 * replayed to their control once the gap passes or another key arrives. Keys for watched line
 * edits go through at once, and a scan only puts back the field's earlier text. m_last is shared
 * by both paths.
 */
#include "pos/screens/scancatcher.h"
#include "shell/screens/guard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

namespace trv {

std::function<qint64()>& ScanCatcher::clock()
{
    // The timer starts on the first reading, so times count from the first key seen; only
    // differences between readings are used.
    static std::function<qint64()> now = [] {
        static QElapsedTimer steady;
        if (!steady.isValid())
            steady.start();
        return steady.elapsed();
    };
    return now;
}

ScanCatcher::ScanCatcher(QWidget* window, std::function<void(const QString&)> onScan)
    : QObject(window), m_window(window), m_onScan(std::move(onScan))
{
    // Each held key restarts this single-shot timer, so it fires kGapMs after the latest held key.
    m_flush.setSingleShot(true);
    m_flush.setTimerType(Qt::PreciseTimer);
    m_flush.setInterval(kGapMs);
    connect(&m_flush, &QTimer::timeout, this, [this] { flushDue(); });
    qApp->installEventFilter(this);
}

void ScanCatcher::flushDue()
{
    // The timer only wakes the catcher: the gap is measured on the clock.
    const qint64 waited = clock()() - m_last;
    // E.g. last key at 1000 and the timer firing at 1030: waited is 30, so the timer is rearmed
    // for 21 ms and replay waits until the gap is really over.
    if (waited <= kGapMs) {
        m_flush.start(int(kGapMs - waited) + 1);
        return;
    }
    replay();
}

ScanCatcher::~ScanCatcher()
{
    qApp->removeEventFilter(this);
}

void ScanCatcher::passAtOnce(QWidget* control, const QString& chars)
{
    m_own.append({control, chars});
}

void ScanCatcher::watchField(QLineEdit* field)
{
    m_fields.append(field);
}

bool ScanCatcher::watched(QObject* o) const
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != m_window)
        return false;
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w))
        return true;
    // Keys of a list or grid may be sent to its viewport.
    return w->parentWidget() && qobject_cast<QAbstractItemView*>(w->parentWidget())
           && static_cast<QAbstractItemView*>(w->parentWidget())->viewport() == w;
}

void ScanCatcher::replay()
{
    m_flush.stop();
    // The held keys and target are taken and cleared before any send, so a handler that reenters
    // the filter starts from an empty state; m_replaying lets these copies pass the filter.
    const QList<std::shared_ptr<QKeyEvent>> held = std::exchange(m_held, {});
    const QPointer<QWidget> target = m_target;
    m_text.clear();
    m_target = nullptr;
    m_replaying = true;
    for (const auto& ev : held) {
        // The control may have been destroyed while its keys were held; the remaining keys are
        // dropped.
        if (!target)
            break;
        QKeyEvent copy(ev->type(), ev->key(), ev->modifiers(), ev->text(), ev->isAutoRepeat(), ev->count());
        QCoreApplication::sendEvent(target, &copy);
    }
    m_replaying = false;
}

// In a watched field the keys are not held back (the cashier sees each digit
// at once): the field's text before a burst is kept, and put back when the
// burst turns out to be a scan.
bool ScanCatcher::fieldKey(QLineEdit* field, QKeyEvent* k)
{
    const qint64 now = clock()();
    const bool quick = m_burstField == field && now - m_last <= kGapMs;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter) {
        const bool scan = quick && m_burst.size() >= kMinLength;
        const QString code = std::exchange(m_burst, {});
        m_burstField = nullptr;
        if (!scan)
            return false;
        // The burst's characters already reached the field, so its text from before the first one
        // is put back.
        field->setText(m_before);
        guarded([&] { m_onScan(code); });
        return true;
    }
    const QString t = k->text();
    // A non-printing or space key breaks the burst without a scan.
    if (t.size() != 1 || !t.at(0).isPrint() || t.at(0).isSpace()) {
        m_burst.clear();
        m_burstField = nullptr;
        return false;
    }
    if (!quick) {
        m_burst.clear();
        m_burstField = field;
        m_before = field->text();
    }
    m_burst += t;
    m_last = now;
    return false;
}

bool ScanCatcher::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || m_replaying)
        return false;
    for (const QPointer<QLineEdit>& f : std::as_const(m_fields)) {
        if (f && f == o)
            return fieldKey(f, static_cast<QKeyEvent*>(e));
    }
    if (!watched(o))
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const qint64 now = clock()();
    // A key continues the held burst only if it goes to the same control within kGapMs of the
    // previous one.
    const bool quick = !m_held.isEmpty() && now - m_last <= kGapMs && o == m_target;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;

    if (enter) {
        // E.g. "123" then Enter, each within 50 ms: three held characters meet kMinLength, so
        // onScan receives "123" and nothing reaches the button.
        if (quick && m_text.size() >= kMinLength) {
            // A scan: the code goes to the barcode box's operation, the
            // Enter to no control.
            m_flush.stop();
            const QString code = std::exchange(m_text, {});
            m_held.clear();
            m_target = nullptr;
            guarded([&] { m_onScan(code); });
            return true;
        }
        if (!m_held.isEmpty()) {
            // A slow or short burst: the held characters are replayed first, then a copy of the
            // Enter is sent, so the control sees them in typed order; the original is swallowed.
            replay();
            QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
            m_replaying = true;
            QCoreApplication::sendEvent(o, &copy);
            m_replaying = false;
            return true;
        }
        return false;
    }

    const QString t = k->text();
    const bool character = t.size() == 1 && t.at(0).isPrint() && !t.at(0).isSpace()
                           && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    bool own = false;
    for (const auto& c : m_own) {
        if (c.first == o && !t.isEmpty() && c.second.contains(t))
            own = true;
    }
    if (!character || own) {
        // Any other key ends what was held: it reaches its control first.
        if (!m_held.isEmpty()) {
            replay();
            QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
            m_replaying = true;
            QCoreApplication::sendEvent(o, &copy);
            m_replaying = false;
            return true;
        }
        return false;
    }
    // A character after a pause starts a new burst, so the old one is delivered first.
    if (!m_held.isEmpty() && !quick)
        replay();
    m_target = static_cast<QWidget*>(o);
    m_held.append(std::make_shared<QKeyEvent>(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count()));
    m_text += t;
    m_last = now;
    m_flush.start(kGapMs);
    return true;
}

} // namespace trv

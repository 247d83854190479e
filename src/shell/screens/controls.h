#pragma once
// Helpers that every window with input uses: hints, required-field checks,
// emptying controls, typing filters, the empty-able date field and binding a
// grid to a data source (the regional settings come with store/regional.h).
#include "shell/screens/gui.h"
#include "store/regional.h"

#include <QDate>
#include <QDateEdit>
#include <QString>
#include <QValidator>
#include <functional>
#include <initializer_list>

class QAbstractItemView;
class QAbstractProxyModel;
class QLineEdit;
class QPushButton;
class TDataset;
class QTableView;
class TDataSource;

namespace trv {

// ---- hints: a control's hint is its tool tip and doubles as its message.
void setHint(QWidget* w, const QString& hint);
QString hintOf(const QWidget* w);

// Checks the controls in order and stops at the first that fails, showing
// its hint as a plain message and giving it the focus (a disabled or hidden
// control leaves the focus where it was). Text and combo boxes are trimmed
// and the trimmed text written back; a date field must not be empty; a list
// must have a selected item; a grid (QTableWidget) must hold a row.
bool ValidateControls(std::initializer_list<QWidget*> controls);
bool ValidateControls(const QList<QWidget*>& controls);

// Empties the controls: text boxes get the empty text, combo boxes the empty
// text and no selection, lists lose their items, date fields show today, grids
// keep only their header.
void ClearControls(std::initializer_list<QWidget*> controls);
void ClearControls(const QList<QWidget*>& controls);

// ---- typing filters: characters a box accepts. Typed keys that fail are
// dropped (with a beep when asked); pasted text holding any of them is refused.
class CharFilter : public QValidator {
    Q_OBJECT
public:
    CharFilter(std::function<bool(QChar)> accept, bool beep, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<bool(QChar)> m_accept;
    bool m_beep;
};
void filterChars(QLineEdit* e, std::function<bool(QChar)> accept, bool beep = false);
bool isAsciiLetter(QChar c);
bool isLatin1Letter(QChar c);  // codes 192..252
// Common filters
void digitsOnly(QLineEdit* e, bool beep = false);

// ---- search boxes: a box that shows the prompt "Buscar:" as its text
// selects its whole text when it gets the focus, and on a click while it
// still shows the prompt, so that typing replaces it.
inline const QString kSearchPrompt = QStringLiteral("Buscar:");
void selectsSearchPrompt(QLineEdit* e);

// ---- the empty-able date field with a calendar.
class TDateField : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateField(QWidget* parent = nullptr);
    bool isEmpty() const;
    void clearDate();                      // empty
    void setToday();
    void setValue(const QDate& d);         // invalid date -> empty
    QDate value() const;                   // invalid when empty
    QString storedText() const;            // "YYYY-MM-DD" or ""
    void setStoredText(const QString& s);  // "YYYY-MM-DD", empty or garbage -> empty
    QString displayText() const;           // "dd/MM/yyyy" or ""

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// ---- grids: makes the view's current row follow the data source's dataset
// and moves the dataset's cursor when the user picks a row. With a proxy, the
// view shows the proxy over the data source.
void bindGrid(QTableView* view, TDataSource* source, QAbstractProxyModel* proxy = nullptr);

// Bold-free, read-only, whole-row selection look of the program's grids.
void setupGridLook(QAbstractItemView* view);

// The four moving buttons of a list window: moves the dataset and enables
// the buttons as the move leaves them (first and prior off at the first row,
// next and last off at the last one, each move turning the opposite pair on).
enum class ListMove { First, Prior, Next, Last };
struct MoveButtons {
    QPushButton* first;
    QPushButton* prior;
    QPushButton* next;
    QPushButton* last;
};
void moveList(TDataset& data, ListMove move, const MoveButtons& buttons);

} // namespace trv

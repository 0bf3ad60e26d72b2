#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;

// The keys of a search dialog, installed on its filter fields and on its result grid. Enter
// (either key, without Ctrl or Alt) in a field runs the search, Enter in the grid chooses the
// current row. A field's other keys go first to `fieldKey` (the arrow keys of the proforma
// search), then a printable character passes through the dialog's character filter: dropped,
// or typed in its changed form. What the actions throw goes to the failure funnel.
class SearchKeyFilter final : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> search;
        std::function<void()> choose;
        // the typed-character filter of the fields; null lets every character through
        QChar (*character)(QChar) = nullptr;
        // a field's key before the character filter; true when it took the key
        std::function<bool(QLineEdit* field, QKeyEvent* key)> fieldKey;
    };

    SearchKeyFilter(Actions actions, QObject* parent);

    // Enter in `grid` chooses; every line edit the filter is installed on is a field.
    void watchGrid(QAbstractItemView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Actions m_actions;
    QAbstractItemView* m_grid = nullptr;
};

// Types the character of a key press into `field` through `filter` (a null result drops it).
// Keys with Ctrl or Alt and keys without one printable character are left alone. Returns
// true when the key was consumed (dropped, or typed in its changed form).
bool apply_character_filter(QLineEdit* field, const QKeyEvent* event, QChar (*filter)(QChar));

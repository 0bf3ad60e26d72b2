/*
 * Routes a search dialog's key presses through one event filter: Enter in the watched grid goes to
 * choose, Enter in a line edit goes to search, and other keys in a line edit go to fieldKey and
 * then the character filter. apply_character_filter does the per-character rewriting.
 */
#include "search_key_filter.h"

#include "common/failure_funnel.h"
#include "common/window_actions.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

SearchKeyFilter::SearchKeyFilter(Actions actions, QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
{ }

void SearchKeyFilter::watchGrid(QAbstractItemView* grid)
{
    m_grid = grid;
    grid->installEventFilter(this);
}

bool SearchKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = is_plain_enter(key);
    if (m_grid && watched == m_grid) {
        // A key other than Enter, or a grid without a choose action, passes on to the grid
        // unchanged.
        if (!enter || !m_actions.choose)
            return false;
        guarded(m_actions.choose);
        return true;
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return false;
    if (enter) {
        if (m_actions.search)
            guarded(m_actions.search);
        // Enter in a field is consumed even when there is no search action, so it goes no further.
        return true;
    }
    if (m_actions.fieldKey && m_actions.fieldKey(field, key))
        return true;
    return m_actions.character && apply_character_filter(field, key, m_actions.character);
}

bool apply_character_filter(QLineEdit* field, const QKeyEvent* event, QChar (*filter)(QChar))
{
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar filtered = filter(text.at(0));
    // A null result drops the key: it is consumed and nothing is typed.
    if (filtered.isNull())
        return true;
    if (filtered != text.at(0)) {
        field->insert(QString(filtered));
        return true;
    }
    // An unchanged character returns false so that the line edit types it itself.
    return false;
}

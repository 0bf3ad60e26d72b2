#pragma once

#include <QDialog>

class Memo;
class RibbonBar;
class QAction;
class QKeySequence;

// The build the small dialogs share: a white window with a fixed client area, centred on the
// screen, a ribbon with the tab "İşlemler" at the top and a memo filling the rest.
// Each dialog names itself (objectName) after its form, which is also the kind under which
// DialogHook records it.
class MemoDialog : public QDialog
{
    Q_OBJECT

public:
    Memo* memo() const { return m_memo; }
    RibbonBar* ribbon() const { return m_ribbon; }
    // The memo's text without the empty lines around it: what the user reads.
    QString shownText() const;

protected:
    MemoDialog(const QString& formName, const QString& caption, QSize clientSize, QWidget* parent);

    // An action of the window with its keys; `large` also puts it on the ribbon as a large button.
    QAction* addWindowAction(
        const QString& name, const QString& caption, const QList<QKeySequence>& keys, bool large);

private:
    RibbonBar* m_ribbon;
    Memo* m_memo;
};

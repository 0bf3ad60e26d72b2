#include "tfiyat_ogrenme.h"

#include "app/session_state.h"

#include <QStackedWidget>

Tfiyat_ogrenme::Tfiyat_ogrenme(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tfiyat_ogrenme"));
    SessionState& s = session_state();
    s.main_window_created = true;
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("RzPageControl1"));
    setCentralWidget(m_pages);
    setWindowTitle(s.cari_kodu + QStringLiteral(" - ") + s.unvani);
}

Tfiyat_ogrenme::~Tfiyat_ogrenme()
{
    session_state().main_window_created = false;
    session_state().main_window_ready = false;
}

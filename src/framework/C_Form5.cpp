/*
 * Builds the dialog window on the tool-bar frame: a close button, a context menu whose Esc
 * short-cut presses that button, and a key preview that passes Enter to FormKeyPress. The
 * published handlers are driven by Qt events. FormCreate runs on the first show and FormShow on
 * every show, both after the base's showEvent, and FormDestroy runs from the destructor, each
 * inside the guard. Sair1Click goes through B_Sair->click(), so Esc runs whatever handler the
 * button's clicked signal carries.
 */
#include "framework/C_Form5.h"

#include "framework/BarraFerramentas.h"
#include "framework/ProximoControle.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // The flags replace the dialog's defaults, so the window gets a title, a system menu, minimize
    // and close, and no maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    B_Sair = lirva::framework::botaoDaBarra(ToolBar1, "B_Sair");
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    lirva::ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    // Esc works anywhere in the window, as the context menu's short-cut.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(tr("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(Qt::Key_Escape);
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // Added to the window as well, so the short-cut works while the menu is closed; an action's
    // short-cut only fires from a widget it belongs to that is shown.
    addAction(Sair1);
    lirva::ui::connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    new lirva::ui::KeyPreview(
        this, [this](QWidget* focused, QKeyEvent* key) { return FormKeyPress(focused, key); });
}

TF_Single_Form5::~TF_Single_Form5()
{
    // Called while this class is being destroyed, so the call dispatches to this class's
    // FormDestroy and not to a derived override.
    lirva::ui::guard([this] { FormDestroy(this); });
}

void TF_Single_Form5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    lirva::ui::guard([this] {
        // m_criado keeps FormCreate to the first show, while FormShow runs on every show after it.
        if (!m_criado) {
            m_criado = true;
            FormCreate(this);
        }
        FormShow(this);
    });
}

void TF_Single_Form5::FormCreate(QObject*)
{
    // Pending events run here before a derived creation handler goes on.
    QApplication::processEvents();
}

void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormDestroy(QObject*) {}

bool TF_Single_Form5::FormKeyPress(QWidget* Sender, QKeyEvent* Key)
{
    // Grids move one column, memos and grids that keep Enter for themselves
    // ("lirvaEnterToControl") get the key, any other control passes the focus on.
    if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter)
        return false;
    if (!Sender || qobject_cast<QPlainTextEdit*>(Sender) || qobject_cast<QTextEdit*>(Sender) ||
        qobject_cast<QAbstractItemView*>(Sender))
        return lirva::ui::enterKeyConvention(Sender, Key);
    // A control with parts of its own (a date edit) is left as a whole.
    lirva::framework::focaProximoControle(Sender);
    return true;
}

void TF_Single_Form5::B_SairClick(QObject*)
{
    close();
}

void TF_Single_Form5::Sair1Click(QObject*)
{
    B_Sair->click();
}

#include "framework/C_Print_Form5.h"

#include "framework/BarraFerramentas.h"
#include "framework/Icones.h"

#include "framework/ProximoControle.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/ui/DeferredRelease.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/SilentAbort.h"
#include "platform/xlsx/Workbook.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

lirva::framework::TF_Preview* F_Preview = nullptr;

namespace {

// Clears the flag however the guarded handler ends.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    // Single border with the system menu as the only border icon.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(481, 199);

    const lirva::framework::BarraFerramentas area = lirva::framework::criaBarraFerramentas(this);
    Panel_ToolBar = area.Panel_ToolBar;
    Panel_TopToolBar = area.Panel_TopToolBar;
    ToolBar1 = area.ToolBar1;

    B_Visualiza = criaBotao("B_Visualiza");
    B_Imprime = criaBotao("B_Imprime");
    B_Exportar = criaBotao("B_Exportar", &m_acaoExportar);
    B_Envia = criaBotao("B_Envia", &m_acaoEnvia);
    B_Sair = criaBotao("B_Sair");
    B_Visualiza->setIcon(lirva::framework::iconeDoTema("document-print-preview", "visualiza"));
    B_Imprime->setIcon(lirva::framework::iconeDoTema("document-print", "imprime"));
    B_Sair->setIcon(lirva::framework::iconeDoTema("application-exit", "sair"));
    ToolButton1 = ToolBar1->addSeparator();
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    // Neither is offered in this library; they carry no handler.
    m_acaoExportar->setVisible(false);
    m_acaoEnvia->setVisible(false);

    const lirva::framework::AreaCliente cliente = lirva::framework::criaAreaCliente(this, area);
    Bevel_Panel = cliente.Bevel_Panel;
    Panel_Cliente = cliente.Panel_Cliente;

    // The base's layout binds its own handlers; a derived window may bind others.
    setOnClick(B_Visualiza, [this](QObject* sender) { B_VisualizaClick(sender); });
    setOnClick(B_Imprime, [this](QObject* sender) { B_ImprimeClick(sender); });
    setOnClick(B_Sair, [this](QObject* sender) { B_SairClick(sender); });

    m_keyPreview = new lirva::ui::KeyPreview(
        this, [this](QWidget* focused, QKeyEvent* key) { return FormKeyPress(focused, key); });

    // Hidden and without an entry in the translations: stays Portuguese.
    B_Exportar->setText(QString::fromUtf8("E&xportar"));
    B_Exportar->setToolTip(QString::fromUtf8("Exportar"));
    retranslateUi();
}

TF_Print_Form5::~TF_Print_Form5() = default;

QToolButton* TF_Print_Form5::criaBotao(const char* nome, QAction** acao)
{
    auto* botao = new QToolButton(ToolBar1);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setAutoRaise(true); // flat
    // Speed buttons never take the focus: the Enter key and the guard's
    // leaving of the focused control concern the inputs only.
    botao->setFocusPolicy(Qt::NoFocus);
    // The icon beside the text: the button grows with its text, never
    // below the toolkit's old 65 by 26.
    botao->setMinimumSize(65, 26);
    botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont fonte = botao->font();
    fonte.setBold(true);
    botao->setFont(fonte);
    lirva::framework::textoMarinho(botao);
    QAction* a = ToolBar1->addWidget(botao);
    if (acao)
        *acao = a;
    lirva::ui::connectGuarded(botao, &QToolButton::clicked, this,
                              [this, botao] { clicado(botao); });
    return botao;
}

void TF_Print_Form5::retranslateUi()
{
    setWindowTitle(tr("Relatorio"));
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibir o relatório em vídeo"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Envia->setText(tr("&Envia"));
    B_Envia->setToolTip(tr("Enviar E-mail"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
}

void TF_Print_Form5::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

TF_Print_Form5::NotifyEvent TF_Print_Form5::onClick(QAbstractButton* button) const
{
    const auto it = m_onClick.find(button);
    return it == m_onClick.end() ? NotifyEvent() : it->second;
}

void TF_Print_Form5::setOnClick(QAbstractButton* button, NotifyEvent handler)
{
    m_onClick[button] = std::move(handler);
}

void TF_Print_Form5::clicado(QAbstractButton* button)
{
    // A copy: the handler may rebind the slot while it runs.
    const NotifyEvent handler = onClick(button);
    if (handler)
        handler(button);
}

void TF_Print_Form5::setVisible(bool visible)
{
    // The window opens at the size its layout gives it, which is also its
    // least; the user may make it larger. Set before the window reaches the
    // screen, as its size hints go with it.
    if (visible && !isVisible()) {
        if (QLayout* own = layout())
            own->activate();
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        setMinimumSize(minimumSizeHint().expandedTo(QSize(0, 0)));
    }
    QDialog::setVisible(visible);
}

void TF_Print_Form5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lirva::ui::guard([&] {
        FormCreate(this);
        FormShow(this);
    });
}

namespace {

// Holds back the close events of a window for its lifetime and asks for the
// close again, once, when it ends.
class AdiaFechamento : public QObject
{
public:
    explicit AdiaFechamento(QWidget* janela) : m_janela(janela)
    {
        janela->installEventFilter(this);
    }
    ~AdiaFechamento() override
    {
        if (!m_janela)
            return;
        m_janela->removeEventFilter(this);
        if (m_pedido)
            QTimer::singleShot(0, m_janela, [janela = m_janela] { janela->close(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_janela || event->type() != QEvent::Close)
            return false;
        m_pedido = true;
        event->ignore();
        return true;
    }

private:
    QPointer<QWidget> m_janela;
    bool m_pedido = false;
};

} // namespace

void TF_Print_Form5::FormCreate(QObject*)
{
    if (m_formCreateRan)
        return;
    m_formCreateRan = true;
    {
        // The window is still being shown: a close asked for by a message
        // processed here waits until it is. Hidden before exec() starts its
        // modal loop, the window would leave that loop running with nothing
        // left to end it.
        AdiaFechamento adia(this);
        QApplication::processEvents();
    }
    EventoVisualizaFilho = onClick(B_Visualiza);
    EventoImprimeFilho = onClick(B_Imprime);
    setOnClick(B_Visualiza, [this](QObject* sender) { ExecutaVisualizaFilho(sender); });
    setOnClick(B_Imprime, [this](QObject* sender) { ExecutaImprimeFilho(sender); });
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(QObject*) {}

bool TF_Print_Form5::FormKeyPress(QWidget* Sender, QKeyEvent* Key)
{
    if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter)
        return false;
    // Memos keep the key (a new line); grids move one column to the right,
    // from the last back to the first. Unlike the consult windows, no grid
    // keeps Enter for itself.
    if (!Sender || qobject_cast<QPlainTextEdit*>(Sender) || qobject_cast<QTextEdit*>(Sender))
        return false;
    if (qobject_cast<QAbstractItemView*>(Sender)) {
        const QVariant proprio = Sender->property("lirvaEnterToControl");
        if (proprio.toBool())
            Sender->setProperty("lirvaEnterToControl", false);
        lirva::ui::enterKeyConvention(Sender, Key);
        if (proprio.isValid())
            Sender->setProperty("lirvaEnterToControl", proprio);
        return false;
    }
    // Any other control: the focus moves on, as with Tab, and the key is consumed.
    lirva::framework::focaProximoControle(Sender);
    return true;
}

void TF_Print_Form5::Preview(QObject*, lirva::report::Report& Report)
{
    // Owned by the application; released when Execute returns or fails.
    lirva::ui::DeferredPtr<lirva::framework::TF_Preview> janela(
        new lirva::framework::TF_Preview(nullptr));
    F_Preview = janela.get();
    struct Limpa
    {
        ~Limpa() { F_Preview = nullptr; }
    } limpa;
    janela->Execute(&Report);
}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_SairClick(QObject*)
{
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject*)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject*)
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    QPrintDialog PrintDialog1(m_printer.get(), this);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1.setOption(QAbstractPrintDialog::PrintPageRange, true);
    PrintDialog1.exec();
}

void TF_Print_Form5::ExecutaVisualizaFilho(QObject* Sender)
{
    executaFilho(Sender, EventoVisualizaFilho);
}

void TF_Print_Form5::ExecutaImprimeFilho(QObject* Sender)
{
    executaFilho(Sender, EventoImprimeFilho);
}

void TF_Print_Form5::executaFilho(QObject* Sender, const NotifyEvent& filho)
{
    // Leaving the focused control commits its pending edit and runs its exit
    // handling before the report handler reads the inputs.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (BotaoClicado)
        lirva::ui::abortSilently();
    FlagScope scope(BotaoClicado);
    if (filho)
        filho(Sender);
}

void TF_Print_Form5::exportar_excel2(lirva::db::Query& Q_Registro, const QString& caminho)
{
    m_exportacao.exportar_excel2(Q_Registro, caminho);
}

void TF_Print_Form5::exportar_excel_filtro_fields(lirva::db::Query& Q_Registro,
                                                  const QString& pFields, const QString& caminho)
{
    m_exportacao.exportar_excel_filtro_fields(Q_Registro, pFields, caminho);
}

void TF_Print_Form5::exportar_excel(lirva::db::Query& Q_Registro, const QString& caminho,
                                    int NumeroTotalColunas)
{
    m_exportacao.exportar_excel(Q_Registro, caminho, NumeroTotalColunas);
}

void TF_Print_Form5::exportar_csv_filtro_fields(lirva::db::Query& DataSet, const QString& caminho,
                                                const QString& pJsonArrayStr)
{
    m_exportacao.exportar_csv_filtro_fields(DataSet, caminho, pJsonArrayStr);
}

void TF_Print_Form5::exportar_pdf(lirva::report::Report& ppRelatorio, const QString& caminho)
{
    m_exportacao.exportar_pdf(ppRelatorio, caminho);
}

void TF_Print_Form5::exportar_planilha(const EscritaPlanilha& escreve, const QString& caminho)
{
    m_exportacao.exportar_planilha(escreve, caminho);
}

void TF_Print_Form5::exportar_relatorio(lirva::db::Query* Q_Registro,
                                        lirva::report::Report* ppRelatorio, int NumeroTotalColunas,
                                        EscritaPlanilha planilha)
{
    lirva::framework::abreExportacao(Q_Registro, ppRelatorio, NumeroTotalColunas,
                                     std::move(planilha));
}

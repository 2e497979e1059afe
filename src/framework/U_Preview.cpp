#include "framework/U_Preview.h"

#include "framework/BarraFerramentas.h"
#include "framework/BarraPesquisa.h"
#include "framework/NumEdit.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/db/Field.h"
#include "platform/db/FormatSettings.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ConversionMessages.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SettleLayout.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <utility>

namespace lirva::framework {

using ui::connectGuarded;

namespace {

// The zoom list's fitting entries, beside its percentages.
constexpr int kZoomPageWidth = -1;
constexpr int kZoomWholePage = -2;

QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint, QStyle::StandardPixmap glyph, QSize size)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    // A button that shows only its picture is named by its hint.
    if (caption.isEmpty())
        button->setAccessibleName(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setAutoRaise(true);
    // Speed buttons never take the focus from the page box.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(size);
    if (!caption.isEmpty()) {
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        lirva::framework::textoMarinho(button);
    }
    return button;
}

QLabel* groupLabel(QWidget* parent, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    lirva::framework::textoMarinho(label, QPalette::WindowText);
    return label;
}

QFrame* framedGroup(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

// The thread that runs the preparation; its end is handed to the window's
// thread.
class TF_Preview::Trabalhador
{
public:
    // The window outlives the thread: it waits for it before it goes.
    explicit Trabalhador(TF_Preview& janela)
    {
        TF_Preview* destino = &janela;
        auto executa = janela.m_preparacao.executa;
        m_thread = std::thread([this, destino, executa] {
            const auto progresso = [destino](int passo, int passos) {
                QMetaObject::invokeMethod(
                    destino, [destino, passo, passos] { destino->mostraProgresso(passo, passos); },
                    Qt::QueuedConnection);
            };
            std::exception_ptr erro;
            try {
                executa(progresso);
            } catch (...) {
                erro = std::current_exception();
            }
            m_terminou = true;
            QMetaObject::invokeMethod(
                destino, [destino, erro] { destino->preparacaoTerminou(erro); },
                Qt::QueuedConnection);
        });
    }
    ~Trabalhador() { espera({}); }
    Trabalhador(const Trabalhador&) = delete;
    Trabalhador& operator=(const Trabalhador&) = delete;

    // Waits for the thread, calling cancela every 50 ms meanwhile (a cancel
    // request may reach the server before the statement does).
    void espera(const std::function<void()>& cancela)
    {
        while (cancela && !m_terminou) {
            cancela();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_terminou{false};
    std::thread m_thread;
};

TF_Preview::TF_Preview(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_Preview"));
    createComponents();
    bindHandlers();
}

void TF_Preview::setVisible(bool visible)
{
    if (visible)
        ui::settleLayout(this);
    QDialog::setVisible(visible);
}

TF_Preview::~TF_Preview()
{
    // A worker still running is stopped and waited for: it uses what the
    // window's owner gave it.
    if (m_worker) {
        m_cancelado = true;
        m_worker->espera(m_preparacao.cancela);
        m_worker.reset();
    }
    // The report outlives the window: it must not keep the viewer's device.
    ppViewer1->setReport(nullptr);
}

void TF_Preview::createComponents()
{
    setWindowTitle(tr("Visualização"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    resize(979, 692);
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Tool bar: exit, print, a divider, then the page and zoom groups.
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFrameShape(QFrame::NoFrame);
    ToolBar1->setMinimumHeight(55);
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    B_Sair = speedButton(ToolBar1, "B_Sair", tr("&Sair"), tr("Fechar a janela"),
                         QStyle::SP_DialogCloseButton, QSize(65, 50));
    B_Imprime = speedButton(ToolBar1, "B_Imprime", tr("&Imprime"), tr("Imprimir o relatório"),
                            QStyle::SP_FileDialogDetailedView, QSize(65, 50));
    const QIcon printIcon = QIcon::fromTheme(QStringLiteral("document-print"));
    if (!printIcon.isNull())
        B_Imprime->setIcon(printIcon);
    B_Exportar = speedButton(ToolBar1, "B_Exportar", tr("E&xportar"),
                             tr("Exportar o relatório para PDF ou planilha"),
                             QStyle::SP_DialogSaveButton, QSize(65, 50));
    auto* divider = new QFrame(ToolBar1);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    bar->addWidget(B_Sair);
    bar->addWidget(B_Imprime);
    bar->addWidget(B_Exportar);
    bar->addWidget(divider);

    auto* panel4 = new QWidget(ToolBar1);
    panel4->setObjectName(QStringLiteral("Panel4"));
    auto* groups = new QHBoxLayout(panel4);
    groups->setContentsMargins(0, 0, 0, 0);

    Panel2 = framedGroup(panel4, "Panel2");
    auto* pageGroup = new QVBoxLayout(Panel2);
    pageGroup->setContentsMargins(4, 1, 4, 2);
    pageGroup->setSpacing(1);
    Label_Paginacao = groupLabel(Panel2, tr("Paginação"));
    pageGroup->addWidget(Label_Paginacao);
    auto* pageRow = new QHBoxLayout;
    pageRow->setSpacing(1);
    SpeedButton3 = speedButton(Panel2, "SpeedButton3", {}, tr("Primeira página"),
                               QStyle::SP_MediaSkipBackward, QSize(25, 25));
    SpeedButton4 = speedButton(Panel2, "SpeedButton4", {}, tr("Página anterior"),
                               QStyle::SP_MediaSeekBackward, QSize(25, 25));
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPixelSize(13);
    NumEdit1->setFont(pageFont);
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    NumEdit1->setAccessibleName(tr("Página"));
    NumEdit1->setValue(1);
    // 34 pixels as designed, wider where the desktop font needs it for four digits.
    const int digits = QFontMetrics(pageFont).horizontalAdvance(QStringLiteral("9.999")) + 14;
    NumEdit1->setFixedSize(std::max(34, digits), 24);
    SpeedButton5 = speedButton(Panel2, "SpeedButton5", {}, tr("Próxima página"),
                               QStyle::SP_MediaSeekForward, QSize(25, 25));
    SpeedButton6 = speedButton(Panel2, "SpeedButton6", {}, tr("Última página"),
                               QStyle::SP_MediaSkipForward, QSize(25, 25));
    // "n / N": the page box, then the number of pages.
    lblTotalPaginas = new QLabel(Panel2);
    lblTotalPaginas->setObjectName(QStringLiteral("lblTotalPaginas"));
    lblTotalPaginas->setFont(pageFont);
    lblTotalPaginas->setContentsMargins(2, 0, 4, 0);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(lblTotalPaginas),
                       static_cast<QWidget*>(SpeedButton5), static_cast<QWidget*>(SpeedButton6)})
        pageRow->addWidget(w);
    pageGroup->addLayout(pageRow);
    groups->addWidget(Panel2);

    Panel3 = framedGroup(panel4, "Panel3");
    auto* zoomGroup = new QVBoxLayout(Panel3);
    zoomGroup->setContentsMargins(4, 1, 4, 2);
    zoomGroup->setSpacing(1);
    Label_Zoom = groupLabel(Panel3, tr("Zoom"));
    zoomGroup->addWidget(Label_Zoom);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(tr("Zoom"));
    AdrockComboBox1->setAccessibleName(tr("Zoom"));
    // As wide as its longest entry, so that none is ever cut.
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each entry carries its zoom: a percentage, or one of the fitting settings.
    AdrockComboBox1->addItem(tr("Largura da Página"), kZoomPageWidth);
    AdrockComboBox1->addItem(tr("Página Inteira"), kZoomWholePage);
    AdrockComboBox1->addItem(tr("Tamanho Normal"), 100);
    for (int percent : {10, 25, 50, 75, 100, 150})
        AdrockComboBox1->addItem(QStringLiteral("%1%").arg(percent), percent);
    zoomGroup->addWidget(AdrockComboBox1);
    groups->addWidget(Panel3);
    bar->addWidget(panel4);
    bar->addStretch(1);
    layout->addWidget(ToolBar1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    ppViewer1 = new report::ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setAccessibleName(tr("Páginas do relatório"));
    ppViewer1->setBackgroundRole(QPalette::Dark);
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomPercentage(100);
    ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth);
    layout->addWidget(ppViewer1, 1);

    BarraPesquisa = new TBarraPesquisa(ppViewer1, this);
    layout->addWidget(BarraPesquisa);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    QPalette statusPalette = L_Status->palette();
    statusPalette.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(statusPalette);
    status->addWidget(L_Status, 1);
    B_Cancelar = new QPushButton(tr("Cancelar"), Panel1);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    B_Cancelar->setToolTip(tr("Interrompe as consultas do relatório (Esc)"));
    B_Cancelar->setFocusPolicy(Qt::NoFocus);
    B_Cancelar->setVisible(false);
    status->addWidget(B_Cancelar);
    Panel1->setFixedHeight(
        std::max({15, L_Status->sizeHint().height(), B_Cancelar->sizeHint().height()}));
    layout->addWidget(Panel1);

    // The window's menu; its short-cuts work anywhere in the window.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto addItem = [this](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    Imprime1 = addItem("Imprime1", tr("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    Exportar1 = addItem("Exportar1", tr("Exportar"), QKeySequence(Qt::CTRL | Qt::Key_E));
    PopupMenu1->addSeparator();
    Irparapgina1 =
        addItem("Irparapgina1", tr("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = addItem("Zoom1", tr("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    Pesquisar1 = addItem("Pesquisar1", tr("Pesquisar ..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    ProximaOcorrencia1 =
        addItem("ProximaOcorrencia1", tr("Próxima ocorrência"), QKeySequence(Qt::Key_F3));
    OcorrenciaAnterior1 = addItem("OcorrenciaAnterior1", tr("Ocorrência anterior"),
                                  QKeySequence(Qt::SHIFT | Qt::Key_F3));
    PopupMenu1->addSeparator();
    Sair1 = addItem("Sair1", tr("Sair"), QKeySequence(Qt::Key_Escape));
    // Ctrl+plus and Ctrl+minus zoom, as in every viewer (Ctrl+= too, the
    // plus of keyboards where it needs Shift).
    AmpliaZoom = new QAction(this);
    AmpliaZoom->setObjectName(QStringLiteral("AmpliaZoom"));
    AmpliaZoom->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ReduzZoom = new QAction(this);
    ReduzZoom->setObjectName(QStringLiteral("ReduzZoom"));
    ReduzZoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    for (QAction* a : {AmpliaZoom, ReduzZoom}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);

    // The page box first: it takes the focus when the window opens.
    setTabOrder(NumEdit1, AdrockComboBox1);
    setTabOrder(AdrockComboBox1, ppViewer1);
    // The menu's short-cuts come before the keys the controls would keep
    // for themselves (Ctrl+Z is undo in an edit box).
    NumEdit1->installEventFilter(this);
    AdrockComboBox1->installEventFilter(this);
}

void TF_Preview::bindHandlers()
{
    connectGuarded(NumEdit1, &TNumEdit::entered, this, &TF_Preview::NumEdit1Enter);
    connectGuarded(NumEdit1, &TNumEdit::exited, this, &TF_Preview::NumEdit1Exit);
    connectGuarded(NumEdit1, &TNumEdit::keyDown, this, &TF_Preview::NumEdit1KeyDown);
    connectGuarded(ppViewer1, &report::ReportViewer::pageChanged, this,
                   &TF_Preview::ppViewer1PageChange);
    connectGuarded(ppViewer1, &report::ReportViewer::statusChanged, this,
                   &TF_Preview::ppViewer1StatusChange);
    connect(ppViewer1, &report::ReportViewer::zoomChanged, this, [this] { mostraZoom(); });
    connectGuarded(ppViewer1, &report::ReportViewer::drillRequested, this,
                   [this](const QString& chave) {
                       if (AbreDetalhe)
                           AbreDetalhe(chave);
                   });
    connectGuarded(AmpliaZoom, &QAction::triggered, this, [this] { ppViewer1->zoomIn(); });
    connectGuarded(ReduzZoom, &QAction::triggered, this, [this] { ppViewer1->zoomOut(); });
    // Only a choice of the user runs the zoom handler, not setting the entry.
    connectGuarded(AdrockComboBox1, &QComboBox::activated, this,
                   &TF_Preview::AdrockComboBox1Change);
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TF_Preview::SpeedButton3Click);
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TF_Preview::SpeedButton4Click);
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, &TF_Preview::SpeedButton5Click);
    connectGuarded(SpeedButton6, &QToolButton::clicked, this, &TF_Preview::SpeedButton6Click);
    connectGuarded(B_Imprime, &QToolButton::clicked, this, &TF_Preview::B_ImprimeClick);
    connectGuarded(B_Sair, &QToolButton::clicked, this, &TF_Preview::B_SairClick);
    connectGuarded(B_Cancelar, &QPushButton::clicked, this, &TF_Preview::cancelaPreparacao);
    connectGuarded(Imprime1, &QAction::triggered, this, &TF_Preview::Imprime1Click);
    connectGuarded(B_Exportar, &QToolButton::clicked, this, &TF_Preview::B_ExportarClick);
    connectGuarded(Exportar1, &QAction::triggered, this, &TF_Preview::Exportar1Click);
    connectGuarded(Irparapgina1, &QAction::triggered, this, &TF_Preview::Irparapgina1Click);
    connectGuarded(Zoom1, &QAction::triggered, this, &TF_Preview::Zoom1Click);
    connectGuarded(Sair1, &QAction::triggered, this, &TF_Preview::Sair1Click);
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { BarraPesquisa->abre(); });
    connectGuarded(ProximaOcorrencia1, &QAction::triggered, this,
                   [this] { BarraPesquisa->proxima(); });
    connectGuarded(OcorrenciaAnterior1, &QAction::triggered, this,
                   [this] { BarraPesquisa->anterior(); });
    // Closed by the user, the bar gives the focus back to the page box.
    connectGuarded(BarraPesquisa, &TBarraPesquisa::fechada, this,
                   [this] { NumEdit1->setFocus(Qt::OtherFocusReason); });
    connectGuarded(this, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& pos) { PopupMenu1->popup(mapToGlobal(pos)); });
}

void TF_Preview::attachReport(report::Report* report)
{
    m_report = report;
    ppViewer1->setReport(report);
}

void TF_Preview::Execute(report::Report* report)
{
    attachReport(report);
    exec();
}

QString TF_Preview::textoProgresso(int passo, int passos)
{
    return tr("Executando consultas… %1 de %2").arg(passo).arg(passos);
}

void TF_Preview::ExecuteAfter(report::Report* report, Preparacao preparacao)
{
    attachReport(report);
    m_preparacao = std::move(preparacao);
    m_cancelado = false;
    m_erroPreparacao = nullptr;
    L_Status->setText(textoProgresso(1, std::max(1, m_preparacao.passos)));
    B_Cancelar->setEnabled(true);
    B_Cancelar->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{B_Imprime, B_Exportar})
        w->setEnabled(false);
    Imprime1->setEnabled(false);
    Exportar1->setEnabled(false);
    m_repeteCancelamento = new QTimer(this);
    m_repeteCancelamento->setInterval(50);
    connect(m_repeteCancelamento, &QTimer::timeout, this, [this] {
        if (preparing() && m_preparacao.cancela)
            m_preparacao.cancela();
    });
    m_worker = std::make_unique<Trabalhador>(*this);
    exec();
    esperaPreparacao();
    if (m_erroPreparacao)
        std::rethrow_exception(std::exchange(m_erroPreparacao, nullptr));
}

void TF_Preview::mostraProgresso(int passo, int passos)
{
    if (preparing() && !m_cancelado)
        L_Status->setText(textoProgresso(passo, passos));
}

void TF_Preview::cancelaPreparacao()
{
    if (!preparing() || m_cancelado)
        return;
    m_cancelado = true;
    B_Cancelar->setEnabled(false);
    L_Status->setText(tr("Cancelando…"));
    if (m_preparacao.cancela)
        m_preparacao.cancela();
    m_repeteCancelamento->start();
}

void TF_Preview::esperaPreparacao()
{
    if (!m_worker)
        return;
    cancelaPreparacao();
    m_worker->espera(m_preparacao.cancela);
    // Its end, queued for this thread, is taken here: the window is going.
    preparacaoTerminou(nullptr);
}

void TF_Preview::preparacaoTerminou(std::exception_ptr erro)
{
    if (!m_worker)
        return; // already taken
    m_worker->espera({});
    m_worker.reset();
    if (m_repeteCancelamento)
        m_repeteCancelamento->stop();
    B_Cancelar->setVisible(false);
    auto desfaz = [this] {
        if (m_preparacao.desfaz)
            ui::guard([&] { m_preparacao.desfaz(); });
    };
    if (m_cancelado) {
        desfaz();
        L_Status->setText(tr("Execução cancelada."));
        return;
    }
    if (erro) {
        desfaz();
        m_erroPreparacao = erro;
        done(QDialog::Rejected);
        return;
    }
    bool paginas = false;
    try {
        paginas = !m_preparacao.conclui || m_preparacao.conclui();
    } catch (...) {
        m_erroPreparacao = std::current_exception();
    }
    if (!paginas) {
        done(QDialog::Rejected);
        return;
    }
    L_Status->setText(QString());
    if (!isVisible())
        return;
    ui::guard([&] {
        NumEdit1->setFocus(Qt::OtherFocusReason);
        NumEdit1Enter();
    });
}

void TF_Preview::closeEvent(QCloseEvent* event)
{
    esperaPreparacao();
    QDialog::closeEvent(event);
}

void TF_Preview::keyPressEvent(QKeyEvent* event)
{
    // Esc while the statements run stops them; the window stays.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && preparing()) {
        cancelaPreparacao();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Preview::done(int result)
{
    esperaPreparacao();
    QDialog::done(result);
}

void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::guard([&] { FormShow(); });
    // The page box normally takes the focus when the window becomes active,
    // and its entry generates the report. Where the window does not become
    // active (no window manager, focus stealing prevented), the generation
    // starts here all the same: once per showing, as Executed guards it.
    QTimer::singleShot(0, this, [this] {
        ui::guard([&] {
            if (!isVisible() || Executed || m_generationTried)
                return;
            NumEdit1->setFocus(Qt::OtherFocusReason);
            NumEdit1Enter();
        });
    });
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* action :
             {Imprime1, Exportar1, Irparapgina1, Zoom1, Pesquisar1, ProximaOcorrencia1,
              OcorrenciaAnterior1, Sair1, AmpliaZoom, ReduzZoom}) {
            if (action->shortcuts().contains(pressed)) {
                // Not taken by the control: the window's short-cut runs.
                event->ignore();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- handlers -------------------------------------------------------------

void TF_Preview::FormShow()
{
    Executed = false;
    m_generationTried = false;
    // Showing the first entry does not run the zoom handler: the viewer keeps
    // its own zoom, page width as designed.
    const QSignalBlocker blocker(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::NumEdit1Enter()
{
    // A generation pumps the event loop; an entry into the box meanwhile
    // must not start another one.
    if (Executed || ppViewer1->isGenerating() || !ppViewer1->report() || preparing() || m_cancelado)
        return;
    // The opening of the window tries once: when that try has failed, the
    // window becoming active does not try again (the user gets one message),
    // but the user's own next entry into the box does.
    if (m_generationTried && NumEdit1->enterReason() == Qt::ActiveWindowFocusReason)
        return;
    m_generationTried = true;
    // Printing and exporting walk the report's pipelines themselves: not
    // while the pages are still coming (the viewer answers the user between
    // pages), or they would fail with the report busy.
    struct Trabalhos
    {
        TF_Preview& w;
        void habilita(bool on)
        {
            w.B_Imprime->setEnabled(on);
            w.B_Exportar->setEnabled(on);
            w.Imprime1->setEnabled(on);
            w.Exportar1->setEnabled(on);
        }
        ~Trabalhos() { habilita(true); }
    } trabalhos{*this};
    trabalhos.habilita(false);
    ppViewer1->generate();
    Executed = true;
}

void TF_Preview::NumEdit1Exit()
{
    // The value as the standard float-to-text conversion writes it, read back
    // as an integer: a value with a fraction is refused.
    const char separator = db::formatSettings().decimalSeparator;
    const std::string text = db::formatFloat(NumEdit1->value(), separator);
    const std::optional<long long> page = db::parseInteger(text);
    if (!page || *page < INT_MIN || *page > INT_MAX)
        throw db::ConversionError(
            ui::notAnIntegerMessage(QString::fromStdString(text)).toStdString());
    ppViewer1->gotoPage(int(*page));
}

int TF_Preview::bottomPosition() const
{
    // A page shorter than the viewer is at its bottom when it is at its top.
    return std::max(0, ppViewer1->verticalRange() - ppViewer1->visibleHeight());
}

void TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers mods =
        shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrlAlone = mods == Qt::ControlModifier;
    report::ReportViewer* v = ppViewer1;
    const int vertical = v->verticalPosition();
    const int vInc = v->verticalLineIncrement();
    const int hInc = v->horizontalLineIncrement();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        if (vertical == 0) {
            v->priorPage();
            v->setVerticalPosition(bottomPosition());
        } else {
            v->setVerticalPosition(vertical - 10 * vInc);
        }
        break;
    case Qt::Key_PageDown:
        if (vertical == bottomPosition()) {
            v->nextPage();
            v->setVerticalPosition(0);
        } else {
            v->setVerticalPosition(vertical + 10 * vInc);
        }
        break;
    case Qt::Key_Home:
        if (ctrlAlone)
            v->firstPage();
        else
            v->setVerticalPosition(0);
        break;
    case Qt::Key_End:
        if (ctrlAlone)
            v->lastPage();
        else
            v->setVerticalPosition(bottomPosition());
        break;
    case Qt::Key_Left:
        v->setHorizontalPosition(v->horizontalPosition() - hInc);
        break;
    case Qt::Key_Right:
        v->setHorizontalPosition(v->horizontalPosition() + hInc);
        break;
    case Qt::Key_Up:
        v->setVerticalPosition(vertical - vInc);
        break;
    case Qt::Key_Down:
        v->setVerticalPosition(vertical + vInc);
        break;
    default:
        break;
    }
}

void TF_Preview::ppViewer1PageChange()
{
    NumEdit1->setValue(ppViewer1->absolutePageNo());
    lblTotalPaginas->setText(QStringLiteral("/ %1").arg(ppViewer1->pageCount()));
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->status());
    // The count grows while the pages come.
    lblTotalPaginas->setText(QStringLiteral("/ %1").arg(ppViewer1->pageCount()));
}

void TF_Preview::mostraZoom()
{
    // A percentage reached by a zoom step shows in the list: its own entry,
    // or one more entry at the end for it (replaced by the next such step).
    if (ppViewer1->zoomSetting() != report::ReportViewer::ZoomSetting::Percentage)
        return;
    const int percentual = ppViewer1->zoomPercentage();
    const QString texto = QStringLiteral("%1%").arg(percentual);
    const QSignalBlocker bloqueio(AdrockComboBox1);
    int i = AdrockComboBox1->findText(texto);
    if (i < 0) {
        if (AdrockComboBox1->count() > NumeroEntradasZoom) {
            AdrockComboBox1->setItemText(NumeroEntradasZoom, texto);
            AdrockComboBox1->setItemData(NumeroEntradasZoom, percentual);
        } else {
            AdrockComboBox1->addItem(texto, percentual);
        }
        i = NumeroEntradasZoom;
    }
    AdrockComboBox1->setCurrentIndex(i);
}

void TF_Preview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Too narrow for the whole tool bar: its big buttons keep their icons
    // only (their texts stay as tool tips) rather than the bar being cut.
    const bool estreita = width() < larguraBarraCompleta();
    for (QToolButton* b : {B_Sair, B_Imprime, B_Exportar}) {
        b->setToolButtonStyle(estreita ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        b->setFixedWidth(estreita ? 36 : 65);
    }
}

int TF_Preview::larguraBarraCompleta() const
{
    int largura = ToolBar1->layout()->contentsMargins().left() +
                  ToolBar1->layout()->contentsMargins().right();
    largura += 3 * (65 + ToolBar1->layout()->spacing());
    for (QWidget* w : {static_cast<QWidget*>(Panel2), static_cast<QWidget*>(Panel3)})
        largura += w->sizeHint().width() + 8;
    return largura;
}

void TF_Preview::AdrockComboBox1Change()
{
    using Zoom = report::ReportViewer::ZoomSetting;
    const int zoom = AdrockComboBox1->currentData().toInt();
    if (zoom == kZoomPageWidth)
        ppViewer1->setZoomSetting(Zoom::PageWidth);
    else if (zoom == kZoomWholePage)
        ppViewer1->setZoomSetting(Zoom::WholePage);
    else if (zoom > 0)
        ppViewer1->setZoomPercentage(zoom);
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::SpeedButton3Click()
{
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click()
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click()
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click()
{
    ppViewer1->lastPage();
}

void TF_Preview::B_ImprimeClick()
{
    ppViewer1->print();
}

void TF_Preview::B_ExportarClick()
{
    if (!m_report || ppViewer1->isGenerating())
        return;
    // The PDF export leaves the report set for its file; the window's print
    // button and its pages want it as it was.
    const QString dispositivo = m_report->deviceType();
    const QString arquivo = m_report->textFileName();
    const bool dialogo = m_report->showPrintDialog();
    struct Restaura
    {
        report::Report* r;
        QString dispositivo, arquivo;
        bool dialogo;
        ~Restaura()
        {
            r->setDeviceType(dispositivo);
            r->setTextFileName(arquivo);
            r->setShowPrintDialog(dialogo);
        }
    } restaura{m_report, dispositivo, arquivo, dialogo};
    abreExportacao(nullptr, m_report, 0, EscrevePlanilha);
}

void TF_Preview::Exportar1Click()
{
    B_Exportar->click();
}

void TF_Preview::B_SairClick()
{
    close();
}

void TF_Preview::Imprime1Click()
{
    B_Imprime->click();
}

void TF_Preview::Irparapgina1Click()
{
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click()
{
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Sair1Click()
{
    // Esc while the statements run stops them; the window stays and says
    // so, and the next Esc closes it.
    if (preparing()) {
        cancelaPreparacao();
        return;
    }
    B_Sair->click();
}

} // namespace lirva::framework

#include "reports/U_RDemonstrativoResultadoExercicio.h"

#include "framework/DateEdit.h"
#include "reports/Statements.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

namespace lirva::reports {

namespace {

// A date box, empty until the user types or picks a date.
framework::TDateEdit* makeDateEdit(QWidget* parent, const char* name)
{
    auto* edit = new framework::TDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(122);
    return edit;
}

} // namespace

TF_RDemonstrativoResultadoExercicio::TF_RDemonstrativoResultadoExercicio(QWidget* parent)
    : TF_Print_Form5(parent), Q_Empresa("Data_Base")
{
    registerStatements();
    setObjectName(QStringLiteral("F_RDemonstrativoResultadoExercicio"));
    // The parameters area under the tool bar, laid out so that the window
    // may grow: the period on the first row; the company codes, the lookup
    // button and each code's company name beside it; the break-down box.
    QWidget* area = Panel_Cliente;
    auto* grade = new QGridLayout(area);
    grade->setContentsMargins(20, 24, 20, 16);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(12);

    lblPeriodo = new QLabel(area);
    lblPeriodo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edt_DataInicial = makeDateEdit(area, "Edt_DataInicial");
    Edt_DataFinal = makeDateEdit(area, "Edt_DataFinal");
    lblPeriodo->setBuddy(Edt_DataInicial);
    auto* periodo = new QHBoxLayout;
    periodo->setSpacing(8);
    periodo->addWidget(Edt_DataInicial);
    periodo->addWidget(Edt_DataFinal);
    periodo->addStretch(1);
    grade->addWidget(lblPeriodo, 0, 0);
    grade->addLayout(periodo, 0, 1, 1, 3);

    lblEmpresa = new QLabel(area);
    lblEmpresa->setAlignment(Qt::AlignRight | Qt::AlignTop);
    MemoEmpresa = new QPlainTextEdit(area);
    MemoEmpresa->setObjectName(QStringLiteral("MemoEmpresa"));
    MemoEmpresa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoEmpresa->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoEmpresa->setTabChangesFocus(true);
    lblEmpresa->setBuddy(MemoEmpresa);

    b_filial = new QToolButton(area);
    b_filial->setObjectName(QStringLiteral("b_filial"));
    b_filial->setAutoRaise(true);
    // In the Tab order right after the company box, for those who do not use F4.
    b_filial->setFocusPolicy(Qt::StrongFocus);
    b_filial->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    // One line per line of the memo, scrolled with it: the name of the
    // company each typed code stands for, or why it stands for none.
    MemoNomesEmpresas = new QPlainTextEdit(area);
    MemoNomesEmpresas->setObjectName(QStringLiteral("MemoNomesEmpresas"));
    MemoNomesEmpresas->setReadOnly(true);
    MemoNomesEmpresas->setFocusPolicy(Qt::NoFocus);
    MemoNomesEmpresas->setFrameShape(QFrame::NoFrame);
    MemoNomesEmpresas->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoNomesEmpresas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoNomesEmpresas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoNomesEmpresas->viewport()->setAutoFillBackground(false);
    MemoNomesEmpresas->setStyleSheet(QStringLiteral("background: transparent;"));
    MemoNomesEmpresas->setMinimumWidth(260);
    connect(MemoEmpresa->verticalScrollBar(), &QScrollBar::valueChanged,
            MemoNomesEmpresas->verticalScrollBar(), &QScrollBar::setValue);

    // Five codes in view at least, and room for six digits.
    const QFontMetrics medidas(MemoEmpresa->font());
    const int margens =
        2 * (MemoEmpresa->frameWidth() + int(MemoEmpresa->document()->documentMargin()));
    MemoEmpresa->setMinimumHeight(5 * medidas.lineSpacing() + margens + 2);
    MemoEmpresa->setFixedWidth(medidas.horizontalAdvance(QStringLiteral("0000000")) + margens +
                               MemoEmpresa->verticalScrollBar()->sizeHint().width());
    MemoNomesEmpresas->setContentsMargins(0, MemoEmpresa->frameWidth(), 0, 0);
    grade->addWidget(lblEmpresa, 1, 0, Qt::AlignTop);
    grade->addWidget(MemoEmpresa, 1, 1);
    grade->addWidget(b_filial, 1, 2, Qt::AlignTop);
    grade->addWidget(MemoNomesEmpresas, 1, 3);

    ChkBxQuebrarObjetoCusto = new QCheckBox(area);
    ChkBxQuebrarObjetoCusto->setObjectName(QStringLiteral("ChkBxQuebrarObjetoCusto"));
    grade->addWidget(ChkBxQuebrarObjetoCusto, 2, 1, 1, 3);
    ChkBxCompararAnoAnterior = new QCheckBox(area);
    ChkBxCompararAnoAnterior->setObjectName(QStringLiteral("ChkBxCompararAnoAnterior"));
    grade->addWidget(ChkBxCompararAnoAnterior, 3, 1, 1, 3);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(1, 1);

    setTabOrder(Edt_DataInicial, Edt_DataFinal);
    setTabOrder(Edt_DataFinal, MemoEmpresa);
    setTabOrder(MemoEmpresa, b_filial);
    setTabOrder(b_filial, ChkBxQuebrarObjetoCusto);
    setTabOrder(ChkBxQuebrarObjetoCusto, ChkBxCompararAnoAnterior);
    MemoEmpresa->installEventFilter(this);

    // It opens at the size it was designed at, or larger where its layout
    // needs more (five codes, a larger font); the user may make it larger.
    resize(622, 261);

    Q_Empresa.setSql(statementLines(QStringLiteral("Q_Empresa")));
    retranslateUi();
    criaExecucao();
}

std::vector<std::string> TF_RDemonstrativoResultadoExercicio::statementLines(const QString& name)
{
    return reports::statementLines(name);
}

void TF_RDemonstrativoResultadoExercicio::retranslateUi()
{
    TF_Print_Form5::retranslateUi();
    setWindowTitle(tr("Demonstrativo do Resultado do Exercício"));
    lblPeriodo->setText(tr("Período"));
    lblEmpresa->setText(tr("Empresa"));
    ChkBxQuebrarObjetoCusto->setText(tr("Quebrar por Objeto de Custo"));
    ChkBxCompararAnoAnterior->setText(tr("Comparar com o mesmo período do ano anterior"));
    ChkBxCompararAnoAnterior->setAccessibleName(ChkBxCompararAnoAnterior->text());
    b_filial->setToolTip(tr("Pesquisar empresas (F4)"));
    b_filial->setAccessibleName(tr("Pesquisar empresas"));
    // The second date box has no label of its own.
    Edt_DataInicial->setAccessibleName(tr("Data inicial"));
    Edt_DataFinal->setAccessibleName(tr("Data final"));
    nomeiaEmpresas();
}

bool TF_RDemonstrativoResultadoExercicio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MemoEmpresa && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)) {
            b_filial->click();
            return true;
        }
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

void TF_RDemonstrativoResultadoExercicio::FormShow(QObject* Sender)
{
    TF_Print_Form5::FormShow(Sender);
    Q_Empresa.close();
    Q_Empresa.open();
    nomeiaEmpresas();
}

} // namespace lirva::reports

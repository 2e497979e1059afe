/*
 * Shows one unhandled exception as a frameless modal message box, or hands a failed accounting
 * posting over to the inconsistency window instead. Translate picks the branch by the exception's
 * text. MostraMensagem stores the raw text in sMensagemTecnica, asks the database for the text to
 * show, fills Memo1 and runs exec. ProcessaInconsistencias has the server record the
 * inconsistencies, lists them in TF_ProcessarContabilizacaoInconsistencia, clears them on every
 * path and routes a failure back through MostraMensagem. The copy actions read Memo1 and
 * sMensagemTecnica together, so they always reflect the message last shown.
 */
#include "errors/U_Erro.h"

#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include "platform/db/Query.h"
#include "platform/ui/DeferredRelease.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SilentAbort.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace lirva::errors {

// Starts null; nothing in this file assigns it, so users of the pointer depend on it being set
// elsewhere.
TF_Erro* F_Erro = nullptr;

namespace {

// Colours as functions: the windows are created while the library loads,
// before every static of the library is guaranteed to exist.
QColor kNavy()
{
    return QColor(0, 0, 128);
}

QColor kBand()
{
    return QColor(24, 64, 160);
}

// The background: a blue band along the left edge with the suite's name, a
// white area to its right, a dark-blue frame.
QPixmap backgroundPicture(QSize size)
{
    // The band has a fixed width of 145 px whatever the size. The name is drawn a quarter turn
    // counter-clockwise so it reads bottom to top. save/restore keeps the rotation from reaching
    // the frame drawn afterwards.
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, 145, size.height()), kBand());
    QFont font(QStringLiteral("Arial"), 22, QFont::Bold, true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.save();
    // The origin is 95 px in from the left and 20 px above the bottom edge. After the rotation,
    // the text rectangle's width (height − 40, so 168 px for the 208 px dialog) runs upward along
    // the band.
    painter.translate(95, size.height() - 20);
    painter.rotate(-90);
    painter.drawText(QRect(0, -40, size.height() - 40, 60), Qt::AlignCenter,
                     QStringLiteral("LIRVA"));
    painter.restore();
    painter.setPen(QPen(kNavy(), 3));
    // The 3 px pen is drawn on a rectangle inset by 1 px. For 479×208 that rectangle is 476×205,
    // so the stroke stays inside the pixmap.
    painter.drawRect(QRect(QPoint(1, 1), size - QSize(3, 3)));
    return picture;
}

// The icon: a dark-blue disc with a white exclamation mark.
QPixmap exclamationPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc's diameter is the smaller side less 4. For 53×57 that is 49, placed at (2, 4), and
    // the mark's font size is half of it, 24 points.
    const int d = std::min(size.width(), size.height()) - 4;
    const QRect disc((size.width() - d) / 2, (size.height() - d) / 2, d, d);
    painter.setBrush(kNavy());
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(disc);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), d / 2, QFont::Bold));
    painter.drawText(disc, Qt::AlignCenter, QStringLiteral("!"));
    return picture;
}

} // namespace

// Every child is built by hand at fixed pixel positions. Image1 is created first so the widgets
// made after it stack on top of the background.
TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setModal(true);
    // This size matches the pixmap painted for Image1; changing one means changing the other.
    setFixedSize(479, 208);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(backgroundPicture(QSize(479, 208)));

    QFont bold = font;
    bold.setBold(true);
    B_CopiarInformacoes = new QPushButton(this);
    B_CopiarInformacoes->setObjectName(QStringLiteral("B_CopiarInformacoes"));
    B_CopiarInformacoes->setGeometry(159, 169, 195, 25);
    // With auto-default off, the copy button does not become the default when it has the focus, so
    // Enter stays with OK.
    B_CopiarInformacoes->setAutoDefault(false);
    SpeedButton1 = new QPushButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(364, 169, 100, 25);
    SpeedButton1->setFont(bold);
    SpeedButton1->setDefault(true);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(exclamationPicture(QSize(53, 57)));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    // The custom policy replaces the text box's own menu with PopupMenu1, through the connection
    // made below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The text box is read-only: Tab goes on to the buttons.
    Memo1->setTabChangesFocus(true);
    // Focus cycles from OK to the copy button, then to the text.
    setTabOrder(SpeedButton1, B_CopiarInformacoes);
    setTabOrder(B_CopiarInformacoes, Memo1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Enter first: the menu names the first short-cut, and "Enter" is the key's
    // name on every keyboard.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    // The short-cut fires only while Memo1 or one of its children has the focus, because the
    // action is added to Memo1 below.
    Fechar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The short-cut works while the message area has the focus; the
    // read-only text box would otherwise take Enter for itself.
    Memo1->addAction(Fechar1);
    // eventFilter also closes the dialog on Return or Enter pressed inside Memo1.
    Memo1->installEventFilter(this);

    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TF_Erro::SpeedButton1Click);
    ui::connectGuarded(B_CopiarInformacoes, &QPushButton::clicked, this,
                       &TF_Erro::Copiarinformaestcnicas1Click);
    // Fechar1 and OK share one slot; the copy button and the copy menu item share another.
    ui::connectGuarded(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    ui::connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                       &TF_Erro::Copiarinformaestcnicas1Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
    // Sets every visible text; changeEvent calls it again when the language changes.
    retranslateUi();
}

void TF_Erro::retranslateUi()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    B_CopiarInformacoes->setText(tr("&Copiar informações técnicas"));
    B_CopiarInformacoes->setToolTip(
        tr("Copia a mensagem e o texto técnico do erro, para um pedido de suporte"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
    Memo1->setAccessibleName(tr("Mensagem"));
    Image2->setAccessibleName(tr("Atenção"));
}

void TF_Erro::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::Translate(QObject* /*Sender*/, std::exception_ptr E)
{
    // Sender is ignored; only the exception's text decides which branch runs.
    const QString message = ui::exceptionText(E);
    // The search is case-sensitive and matches anywhere in the text. A message containing
    // CTB_ONLINE is never shown as such; only its inconsistencies are listed.
    if (message.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive)) {
        ProcessaInconsistencias();
        return;
    }
    MostraMensagem(message);
}

void TF_Erro::MostraMensagem(const QString& message)
{
    // Stored first, so the copy actions can pair the raw text with the shown text in Memo1.
    sMensagemTecnica = message;

    std::string shown;
    {
        db::Query query("Data_Base");
        query.addSql("select lirva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        query.setParamString("1", message.toStdString());
        query.open();
        shown = query.fieldByName("mensagem").asString();
    }
    Memo1->setPlainText(QString::fromStdString(shown));

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    SpeedButton1->setFocus();
    // Blocks until done is called from SpeedButton1Click.
    exec();
}

void TF_Erro::ProcessaInconsistencias()
{
    // Joins the parts with nothing between them, as in "BEGIN" + "  LIRVA_FIS…;" + "END;". Each
    // part's leading spaces are what keep the words apart. The result runs as one statement.
    const auto executaBloco = [](std::initializer_list<const char*> partes) {
        std::string bloco;
        for (const char* parte : partes)
            bloco += parte;
        db::Query query("Data_Base");
        query.addSql(bloco);
        query.execSql();
    };

    // Whatever fails on the way, the package forgets the posting and the
    // table is emptied: rows left behind would show up with the next failed
    // posting as if they were its own.
    std::exception_ptr falha;
    try {
        executaBloco(
            {"BEGIN", "  LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;", "END;"});
        // The global points at the window only while it is in use. It is reset on both exit paths,
        // including the catch below.
        ui::DeferredPtr<TF_ProcessarContabilizacaoInconsistencia> janela(
            new TF_ProcessarContabilizacaoInconsistencia(nullptr));
        F_ProcessarContabilizacaoInconsistencia = janela.get();
        janela->reabreConsulta();
        // An empty list shows no window at all.
        if (!janela->Q_Inconsistencia.isEmpty())
            janela->exec();
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    } catch (...) {
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        falha = std::current_exception();
    }
    // Runs whether or not the first step failed. Its own failure is kept only when no earlier
    // failure was recorded.
    try {
        executaBloco({"BEGIN", "  LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;",
                      "  DELETE LIRVA_FIS.INCONSISTENCIA_CONTABILIZACAO;", "END;"});
    } catch (...) {
        if (!falha)
            falha = std::current_exception();
    }
    if (!falha)
        return;
    // One report of the first failure, with the server's message for it (the
    // raw text stays for copying); a silent abort has told the user already.
    try {
        // Rethrowing here serves only to test the failure's type.
        std::rethrow_exception(falha);
    } catch (const ui::SilentAbort&) {
        return;
    } catch (...) {
    }
    // The failure goes through the normal message branch; an exception from that look-up
    // propagates to the caller.
    MostraMensagem(ui::exceptionText(falha));
}

bool TF_Erro::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in Memo1 are caught. Returning true consumes the event, so the read-only
    // text box never receives it.
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Fechar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Erro::SpeedButton1Click()
{
    // Accepted ends the exec started in MostraMensagem.
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    const QString crlf = QStringLiteral("\r\n");
    QString memo = Memo1->toPlainText();
    // Only the shown text is converted to CRLF; sMensagemTecnica goes in as stored. The result is
    // a header line, the shown text, a blank line, the second header line and the technical text,
    // each ending in CRLF.
    memo.replace(QLatin1Char('\n'), crlf);
    const QString text = QStringLiteral("****** Mensagem Exibida ******") + crlf + memo + crlf +
                         crlf + QStringLiteral("****** Mensagem Técnica ******") + crlf +
                         sMensagemTecnica + crlf;
    QGuiApplication::clipboard()->setText(text);
}

} // namespace lirva::errors

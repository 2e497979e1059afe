// Fuzz target: key presses on the numeric edit. Each input byte is a key:
// digits, separators, minus, Backspace, Delete, the arrows, Home and End,
// with or without Shift (selections). Whatever is typed, the text must stay
// a well-formed number: only digits, one decimal separator with at most
// Decimals digits after it, and a minus sign only in front.

#include "framework/NumEdit.h"
#include "platform/db/FormatSettings.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "numedit-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void press(QWidget& w, int key, const QString& text, Qt::KeyboardModifiers mods)
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(&w, &up);
}

bool wellFormed(const QString& text, int decimals)
{
    const QChar separator = QChar::fromLatin1(lirva::db::formatSettings().decimalSeparator);
    int separators = 0;
    int after = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'-') {
            if (i != 0)
                return false;
        } else if (c == separator) {
            ++separators;
        } else if (c.isDigit()) {
            if (separators)
                ++after;
        } else {
            return false;
        }
    }
    return separators <= (decimals > 0 ? 1 : 0) && after <= decimals;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    application();
    if (size < 1)
        return 0;
    // One box for every input (a new window each time would cost far more
    // than the keys); each input starts from an empty text. It lives until
    // the process ends: destroyed among the exit-time statics it would
    // outlive parts of Qt it needs.
    static lirva::framework::TNumEdit& edit = []() -> lirva::framework::TNumEdit& {
        auto* box = new lirva::framework::TNumEdit;
        box->show();
        box->setFocus();
        return *box;
    }();
    const int decimals = data[0] % 5;
    edit.setDecimals(decimals);
    edit.setText(QString());
    edit.resize(40 + (data[0] >> 3) * 8, 24);
    static const struct
    {
        int key;
        const char* text;
    } keys[] = {
        {Qt::Key_0, "0"},     {Qt::Key_1, "1"},      {Qt::Key_5, "5"},     {Qt::Key_9, "9"},
        {Qt::Key_Comma, ","}, {Qt::Key_Period, "."}, {Qt::Key_Minus, "-"}, {Qt::Key_Backspace, ""},
        {Qt::Key_Delete, ""}, {Qt::Key_Left, ""},    {Qt::Key_Right, ""},  {Qt::Key_Home, ""},
        {Qt::Key_End, ""},    {Qt::Key_A, "a"},      {Qt::Key_Space, " "}, {Qt::Key_Plus, "+"},
    };
    for (std::size_t i = 1; i < size; ++i) {
        const auto& k = keys[data[i] % (sizeof keys / sizeof keys[0])];
        const Qt::KeyboardModifiers mods = (data[i] & 0x80) ? Qt::ShiftModifier : Qt::NoModifier;
        press(edit, k.key, QString::fromLatin1(k.text), mods);
        if (!wellFormed(edit.text(), decimals)) {
            std::fprintf(stderr, "malformed text after key %zu: \"%s\"\n", i,
                         qPrintable(edit.text()));
            std::abort();
        }
    }
    return 0;
}

#include "MsgBox.h"
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace ui {

static QString g_title = QStringLiteral("Tarquel");
static MessageHandler g_handler;
static InputHandler g_inputHandler;
static QPointer<QWidget> g_parent;

QString applicationTitle() { return g_title; }
void setApplicationTitle(const QString& title) { g_title = title; }
void setMessageParent(QWidget* parent) { g_parent = parent; }

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

InputHandler setInputHandler(InputHandler handler)
{
    InputHandler old = std::move(g_inputHandler);
    g_inputHandler = std::move(handler);
    return old;
}

// A box belongs to the window that asks: the modal window open at the moment,
// else the window of its own that is active, else the main window. A box over a modal window that belonged to the main
// window would have the window manager raise the main window with it, over
// the modal window whose question it is.
static QWidget* parentWidget()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A window of its own at work (the report range) keeps its box: under the
    // main window the box would raise the main window over it.
    if (QWidget* active = QApplication::activeWindow(); active && g_parent && active != g_parent->window()
        && active->windowType() != Qt::Popup && active->windowType() != Qt::ToolTip)
        return active;
    if (g_parent)
        return g_parent;
    return QApplication::activeWindow();
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    Message m{ prompt, title.isEmpty() ? g_title : title, style };
    if (g_handler)
        return g_handler(m);

    QMessageBox box(parentWidget());
    box.setWindowTitle(m.title);
    box.setText(prompt);
    switch (m.icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton b; int result; };
    QList<B> buttons;
    switch (m.buttons()) {
    case vbOKCancel: buttons = { { QMessageBox::Ok, vbOK }, { QMessageBox::Cancel, vbCancel } }; break;
    case vbAbortRetryIgnore:
        buttons = { { QMessageBox::Abort, vbAbort }, { QMessageBox::Retry, vbRetry }, { QMessageBox::Ignore, vbIgnore } };
        break;
    case vbYesNoCancel:
        buttons = { { QMessageBox::Yes, vbYes }, { QMessageBox::No, vbNo }, { QMessageBox::Cancel, vbCancel } };
        break;
    case vbYesNo: buttons = { { QMessageBox::Yes, vbYes }, { QMessageBox::No, vbNo } }; break;
    case vbRetryCancel: buttons = { { QMessageBox::Retry, vbRetry }, { QMessageBox::Cancel, vbCancel } }; break;
    default: buttons = { { QMessageBox::Ok, vbOK } }; break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : buttons)
        all |= b.b;
    box.setStandardButtons(all);
    const int def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].b);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    QApplication::restoreOverrideCursor();
    for (const B& b : buttons)
        if (int(b.b) == r)
            return b.result;
    return buttons.size() > 1 ? vbCancel : vbOK;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool password)
{
    Message m{ prompt, title.isEmpty() ? g_title : title, vbOKCancel };
    if (g_inputHandler)
        return g_inputHandler(m, defaultText);
    bool ok = false;
    const QString t = QInputDialog::getText(parentWidget(), m.title, prompt,
                                            password ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString();
}

} // namespace ui

// tarquel-test: on-screen
// The test keyboard: keys reach the widget that has the focus at that moment, and
// the window system's handling (focus chain, mnemonics, shortcuts) takes part.
#include "Keyboard.h"
#include "platform/ui/Forms.h"
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace testsupport;

class TestKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysFollowTheFocus();
    void dialogWorkedByKeys();
};

void TestKeyboard::keysFollowTheFocus()
{
    QWidget w;
    auto* first = new QLineEdit(&w);
    auto* second = new QLineEdit(&w);
    auto* label = new QLabel(QStringLiteral("&Name"), &w);
    auto* name = new QLineEdit(&w);
    label->setBuddy(name);
    auto* layout = new QVBoxLayout(&w);
    for (QWidget* c : { static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(label),
                        static_cast<QWidget*>(name) })
        layout->addWidget(c);
    // Moving on after the first box, as an entry window does on Return.
    connect(first, &QLineEdit::returnPressed, second, [second] { second->setFocus(); });
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    first->setFocus();

    typeKeys(QStringLiteral("ab<Enter>Cd<Shift+Tab>x<Alt+N>z<Lt>"));
    // Tabbing into a box selects its text, so the x typed there replaces it.
    QCOMPARE(first->text(), QStringLiteral("x"));
    QCOMPARE(second->text(), QStringLiteral("Cd"));
    QCOMPARE(name->text(), QStringLiteral("z<"));
    QCOMPARE(keyTarget(), name);
}

void TestKeyboard::dialogWorkedByKeys()
{
    QDialog d;
    auto* box = new QLineEdit(&d);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &d);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(box);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QString typed;
    ModalScript modal;
    modal.then(typedInto([&](QDialog*) {
        box->setFocus();
        typeKeys(QStringLiteral("hello<Tab><Space>"));
        typed = box->text();
    }));
    QCOMPARE(ui::ShowModal(&d), int(QDialog::Accepted));
    QCOMPARE(typed, QStringLiteral("hello"));

    // Escape rejects the dialog, as on the desktop.
    modal.then(typedInto([&](QDialog*) { typeKeys(QStringLiteral("<Esc>")); }));
    QCOMPARE(ui::ShowModal(&d), int(QDialog::Rejected));
    QVERIFY(modal.allConsumed());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

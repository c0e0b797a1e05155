/*
 * Builds and runs the about dialog: a fixed-size window with a black centre panel of centred
 * labels, faded in on opening and out on closing through Flash::SetWindowTranslucency. Form_Load
 * is the way to open it, since it centres the window and drives the fade, and closeEvent runs the
 * reverse fade once before letting the close through. m_fading is true while either fade runs, and
 * m_closing makes a close that arrives during the fade-out go straight through.
 */
#include "frmAbout.h"
#include "platform/ui/Fonts.h"
#include "Flash.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

// Used both in the window title and as the product line on the panel.
static const char* kProduct = "Tarquel - Dialysis Unit Workstation";

// Each panel label is centred, word-wrapped and transparent behind its text so the black panel
// shows through; the colour is a stylesheet colour name or hex value.
static QLabel* label(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                     const QString& color)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:%1; background:transparent;").arg(color));
    return l;
}

// The families are tried in order, so a machine without the first font falls back to the next,
// ending at a generic serif or sans-serif.
static QFont makeFont(const QStringList& families, qreal points, bool bold = false, bool italic = false)
{
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

frmAbout::frmAbout()
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(kProduct));
    setFixedSize(488, 417); // 7320 by 6255 twips
    QPalette pal = palette();
    // The dialog's background takes the palette's text colour, filling the margins on either side
    // of the fixed-width panel.
    pal.setColor(QPalette::Window, pal.color(QPalette::WindowText));
    setPalette(pal);
    setAutoFillBackground(true);

    picPanel = new QFrame(this);
    picPanel->setObjectName(QStringLiteral("picPanel"));
    picPanel->setFrameShape(QFrame::NoFrame);
    picPanel->setStyleSheet(QStringLiteral("#picPanel { background:black; }"));
    picPanel->setFixedWidth(333); // 4995 twips

    const QStringList times{ QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif") };
    const QStringList arialBlack{ QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif") };
    const QStringList arial{ ui::windowFamily(), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif") };

    lblTeam = label(picPanel, QStringLiteral("lblTeam"), QStringLiteral("Development Team"), makeFont(times, 18),
                    QStringLiteral("white"));

    // The product family's name, one letter each, in red and white.
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(0);
    nameRow->addStretch();
    const QString family = QStringLiteral("Ravlin");
    // Even positions are red and odd ones white, so the six letters alternate R red, a white, v
    // red and so on, named lblLetter0 to lblLetter5.
    for (int i = 0; i < family.size(); ++i) {
        auto* letter = label(picPanel, QStringLiteral("lblLetter%1").arg(i), family.mid(i, 1),
                             makeFont(arialBlack, 15.75, true, true),
                             i % 2 == 0 ? QStringLiteral("#e02020") : QStringLiteral("white"));
        nameRow->addWidget(letter);
    }
    auto* reg = label(picPanel, QStringLiteral("lblRegistered"), QStringLiteral("\u00ae"), makeFont(arial, 12),
                      QStringLiteral("#3070ff"));
    reg->setAlignment(Qt::AlignTop);
    nameRow->addWidget(reg);
    nameRow->addStretch();

    lblProduct = label(picPanel, QStringLiteral("lblProduct"), QString::fromLatin1(kProduct), makeFont(times, 8.25),
                       QStringLiteral("white"));
    lblVersion = label(picPanel, QStringLiteral("lblVersion"), QStringLiteral("Version Ravlin 1.0"), makeFont(times, 9.75),
                       QStringLiteral("white"));
    lblCopyright = label(picPanel, QStringLiteral("lblCopyright"),
                         QStringLiteral("Copyright \u00a9 the Tarquel developers.\nAll rights reserved."),
                         makeFont(times, 9.75), QStringLiteral("#c0c0c0"));
    lblWarning = label(picPanel, QStringLiteral("lblWarning"),
                       QStringLiteral("Warning: this computer program is protected by copyright law. Unauthorised "
                                      "reproduction or distribution of this program, or of any part of it, may "
                                      "result in civil and criminal penalties."),
                       makeFont(times, 9.75), QStringLiteral("#e0c060"));

    auto* col = new QVBoxLayout(picPanel);
    col->setContentsMargins(16, 22, 16, 18);
    col->addWidget(lblTeam);
    col->addSpacing(18);
    col->addLayout(nameRow);
    col->addWidget(lblProduct);
    col->addSpacing(10);
    col->addWidget(lblVersion);
    col->addSpacing(10);
    col->addWidget(lblCopyright);
    col->addStretch();
    col->addWidget(lblWarning);

    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // The stretches on both sides keep the 333-pixel panel centred in the 488-pixel window.
    lay->addStretch();
    lay->addWidget(picPanel);
    lay->addStretch();
}

void frmAbout::Form_Load()
{
    // A second call on a visible window only brings it forward, without re-centring or fading
    // again.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Setting alpha 0 also tests the window system: when translucency cannot be applied the window
    // is just shown, with no fade and m_fading left false.
    if (Flash::SetWindowTranslucency(this, 0) != Flash::TranslucencyApplied) {
        show();
        return;
    }
    // The fade-in holds the user interface until it ends; the window takes no
    // input meanwhile.
    m_fading = true;
    setEnabled(false);
    show();
    // Alpha runs 0, 3, ... 255 in 86 steps, ending fully opaque; qint16 holds the step past 255
    // without wrapping.
    for (qint16 alpha = 0; alpha <= 255; alpha += 3)
        Flash::SetWindowTranslucency(this, alpha);
    setEnabled(true);
    m_fading = false;
}

void frmAbout::closeEvent(QCloseEvent* e)
{
    // A close during the fade-out, or on a system without translucency, is accepted at once.
    if (m_closing || Flash::SetWindowTranslucency(this, 0) != Flash::TranslucencyApplied) {
        e->accept();
        return;
    }
    m_closing = true;
    m_fading = true;
    // Alpha runs 255 down to 0 in steps of 3, ending fully transparent; events are processed
    // around each step so the window repaints between levels.
    for (qint16 alpha = 255; alpha >= 0; alpha -= 3) {
        QApplication::processEvents();
        Flash::SetWindowTranslucency(this, alpha);
        QApplication::processEvents();
    }
    m_fading = false;
    e->accept();
}

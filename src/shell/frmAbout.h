#pragma once
#include <QDialog>

class QFrame;
class QLabel;

// The about window: the product's name, version and the maker's notices. It
// fades in when it opens and out when it closes, where the window system can.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout();

    // Opens the window (fading it in); an open one is brought to the front.
    void Form_Load();
    bool isFading() const { return m_fading; }

    QFrame* picPanel;
    QLabel* lblTeam;
    QLabel* lblProduct;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QLabel* lblWarning;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_fading = false;
    bool m_closing = false;
};

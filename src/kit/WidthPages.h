#pragma once

#include <QStackedWidget>

namespace ledrovo
{

// The pages of a screen with one layout for wide windows and another for narrow ones: shows the one the window's
// width asks for (ResponsiveContext), and turns only when the width crosses the desktop bound. Neither page holds
// the window wider than it is. A screen may show a page of its own on top for a while (a search) and go back to
// the width's page with followWidth(); while it does, a resize leaves it there.
//
//     _pages = new WidthPages(_buildDesktop(), _buildMobile());
//     _pages->addPage(_search);
//     _pages->showPage(_search);   ...   _pages->followWidth();
class WidthPages : public QStackedWidget
{
    Q_OBJECT

public:
    WidthPages(QWidget* wide, QWidget* narrow, QWidget* parent = nullptr);

    bool isWideShown() const { return currentWidget() == _wide; }
    void addPage(QWidget* page);
    void showPage(QWidget* page);
    // Back to the page of the window's width.
    void followWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* _wide;
    QWidget* _narrow;
};

} // namespace ledrovo

#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QToolButton;

namespace ledrovo
{

// The title bar at the top of a page: a back button on the leading side when the page has one, the title
// centred over the whole bar, actions on the trailing side, in the theme's app-bar colours. The router adds
// its own back button at the leading end of a bar named "appBar" when the page is pushed.
//
//     auto* bar = new AppBar(tr("إعدادات الشركة"));
//     bar->addAction(saveButton);
class AppBar : public QFrame
{
    Q_OBJECT

public:
    static constexpr int heightPixels = 56;

    explicit AppBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    // Appended on the trailing side, after the actions already there.
    void addAction(QWidget* action);
    // A back button at the leading end, for pages shown outside the router; the router sees its name
    // (which must end in "BackButton") and adds none of its own.
    QToolButton* addBackButton(const QString& objectName);

signals:
    void backRequested();

protected:
    bool event(QEvent* event) override;

private:
    void _balanceTitle();

    QLabel* _titleLabel;
    // Keep the title centred on the bar: whichever side holds less gets the difference as empty space.
    QWidget* _leadingBalance;
    QWidget* _trailingBalance;
};

} // namespace ledrovo

#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>

#include <optional>

class QLabel;
class QPushButton;

namespace ledrovo
{

// The company's logo card: a box that shows the logo (or an icon and a hint to add one), the add or change and
// remove buttons, and the size caption. Clicking the box or "add" asks for the logo options; the card never
// changes the logo by itself.
class CompanyLogoCard : public QFrame
{
    Q_OBJECT

public:
    explicit CompanyLogoCard(QWidget* parent = nullptr);

    // Shows the logo at `path` (none: the placeholder), read and scaled on a worker; when another logo is asked
    // for meanwhile, only the latest is shown.
    QCoro::Task<> showLogo(std::optional<QString> path);

signals:
    void optionsRequested();
    void removeRequested();
    // The box shows the logo last asked for (or the placeholder when it cannot be shown).
    void shown();

private:
    std::optional<QString> _path;
    QPushButton* _logoBoxButton;
    QLabel* _logoImageLabel;
    QLabel* _logoPlaceholderLabel;
    QLabel* _logoIconLabel;
    QPushButton* _addLogoButton;
    QPushButton* _removeLogoButton;
};

} // namespace ledrovo

/*
 * Stacks a title bar above a static form and turns its two buttons into router calls. The text
 * typed into the fields is never read, so the log-in button navigates whatever they contain. The
 * router is held through a QPointer and is not owned.
 */
#include "presentation/screens/PlaceholderLoginScreen.h"

#include "gui/router/Router.h"
#include "gui/ui/Icons.h"
#include "kit/AppBar.h"
#include "kit/TextField.h"
#include "platform/text/InputLimits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

PlaceholderLoginScreen::PlaceholderLoginScreen(Router& router, QWidget* parent)
    : QWidget(parent)
    , _router(&router)
{
    setObjectName(QStringLiteral("placeholderLoginScreen"));
    QLineEdit* emailLineEdit = boundedLineEdit(QStringLiteral("emailLineEdit"), InputLimits::lineLength);
    // Gives the field an owner at once, before any layout takes it.
    emailLineEdit->setParent(this);
    emailLineEdit->setPlaceholderText(QStringLiteral("البريد الإلكتروني"));
    emailLineEdit->addAction(Icons::icon(IconName::Email), QLineEdit::LeadingPosition);
    QLineEdit* passwordLineEdit = boundedLineEdit(QStringLiteral("passwordLineEdit"), InputLimits::lineLength);
    passwordLineEdit->setParent(this);
    passwordLineEdit->setPlaceholderText(QStringLiteral("كلمة المرور"));
    passwordLineEdit->setEchoMode(QLineEdit::Password);
    passwordLineEdit->addAction(Icons::icon(IconName::Lock), QLineEdit::LeadingPosition);
    auto* loginButton = new QPushButton(QStringLiteral("تسجيل الدخول"), this);
    loginButton->setObjectName(QStringLiteral("loginButton"));
    auto* registerButton = new QPushButton(QStringLiteral("إنشاء حساب جديد"), this);
    registerButton->setObjectName(QStringLiteral("registerButton"));
    registerButton->setProperty("variant", QStringLiteral("text"));

    // Queued: the navigation deletes this page, which must not happen inside its own button's click.
    connect(
        loginButton, &QPushButton::clicked, this, [this] { _router->go(QStringLiteral("/")); }, Qt::QueuedConnection);
    // Passing this as context ties both connections to the page: Qt drops a queued call whose page
    // is already gone, such as a second click waiting behind the first.
    connect(
        registerButton,
        &QPushButton::clicked,
        this,
        [this] { _router->go(QStringLiteral("/register")); },
        Qt::QueuedConnection);

    // Built without a parent; the outer column adopts it in addLayout.
    auto* form = new QVBoxLayout;
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(16);
    form->addWidget(emailLineEdit);
    form->addWidget(passwordLineEdit);
    form->addSpacing(8);
    form->addWidget(loginButton);
    // The alignment keeps the link at its natural width instead of stretching it like the button
    // above.
    form->addWidget(registerButton, 0, Qt::AlignCenter);
    form->addStretch();

    auto* column = new QVBoxLayout(this);
    // No outer margin, so that the title bar spans the full width; the form brings its own.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppBar(QStringLiteral("تسجيل الدخول"), this));
    column->addLayout(form, 1);
}

} // namespace ledrovo

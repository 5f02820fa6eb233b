#pragma once

#include "data/services/AuthService.h"
#include "platform/state/ProviderContainer.h"
#include "providers/auth/AuthProvider.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace ledrovo
{

// The stand-in server, an account service over an in-memory store pointed at it, and a container whose sign-in
// state runs over that service.
class AuthUiFixture : public ::testing::Test
{
protected:
    AuthUiFixture()
    {
        HttpOptions options;
        options.baseUrl = server.baseUrl();
        service = std::make_unique<AuthService>(std::make_shared<MemorySecureStore>(), options);
        // The factory dereferences service, so service is filled before the override is
        // registered.
        container.overrideWith(authProvider, [this](Ref&) { return std::make_shared<AuthNotifier>(*service); });
    }

    AuthStatus status() { return container.read(authProvider).status; }

    template <typename T = QWidget>
    static T* find(QWidget* root, const char* name)
    {
        T* found = root->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Replaces the field's text rather than adding to it, so a test may type into one field twice;
    // empty text just clears it.
    static void type(QWidget* root, const char* lineEditName, const QString& text)
    {
        QLineEdit* edit = find<QLineEdit>(root, lineEditName);
        edit->clear();
        // Qt Test types only ASCII keys; other text (Arabic names) is inserted as an input method would.
        bool isAscii = true;
        for (const QChar character : text)
            isAscii = isAscii && character.unicode() < 0x80;
        if (isAscii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }

    static void click(QWidget* root, const char* buttonName)
    {
        QAbstractButton* button = find<QAbstractButton>(root, buttonName);
        ASSERT_TRUE(button->isEnabled()) << buttonName;
        if (button->isVisible() && !button->size().isEmpty())
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->click();
    }

    // Tests isHidden, not isVisible, so the answer depends on the label itself and not on whether
    // its window is shown.
    static QString errorUnder(QWidget* root, const char* errorLabelName)
    {
        QLabel* label = find<QLabel>(root, errorLabelName);
        return label->isHidden() ? QString() : label->text();
    }

    // Declaration order matters: destruction runs in reverse, so the container goes before the
    // service and the server goes last.
    testsupport::CloudServerProcess server;
    std::unique_ptr<AuthService> service;
    ProviderContainer container;
};

} // namespace ledrovo

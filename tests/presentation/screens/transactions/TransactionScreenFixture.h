#pragma once

// The journal screens over the journal's book (tests/providers/transactions), and the small steps a user takes on
// the entry form (choose an account, type an amount, press a button).

#include "../../../providers/transactions/TransactionBookFixture.h"
#include "kit/PickerItemModel.h"
#include "presentation/screens/transactions/TransactionFormScreen.h"
#include "providers/transactions/TransactionFormNotifier.h"
#include "support/WaitForTask.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace ledrovo::testing
{

class TransactionScreenFixture : public TransactionBookFixture
{
protected:
    template <typename W>
    static W* child(QWidget* screen, const QString& name)
    {
        W* found = screen->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Chooses the account on a line (counted from 1) the way the picker reports a choice.
    static void chooseAccount(QWidget* screen, int line, const QString& accountId)
    {
        auto* picker = child<QComboBox>(screen, QStringLiteral("accountPicker") + QString::number(line));
        ASSERT_TRUE(testsupport::waitUntil([picker] { return picker->count() > 0; }));
        const int row = picker->findData(accountId, PickerItemModel::IdRole);
        ASSERT_GE(row, 0);
        picker->setCurrentIndex(row);
    }

    static void typeInto(QWidget* screen, const QString& name, const QString& text)
    {
        auto* edit = child<QLineEdit>(screen, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Key events carry Latin-1 only; Arabic text arrives as an input method would hand it over.
        bool isLatin = true;
        for (QChar character : text)
            isLatin = isLatin && character.unicode() < 0x80;
        if (isLatin)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }

    static void typeAmount(QWidget* screen, const char* side, int line, const QString& text)
    {
        typeInto(screen, QString::fromLatin1(side) + QStringLiteral("LineEdit") + QString::number(line), text);
    }

    // Two lines on the two accounts: a debit on the first, a credit on the second.
    void fillEntry(QWidget* screen, const Accounts& accounts, const QString& debit, const QString& credit)
    {
        chooseAccount(screen, 1, accounts.cashId);
        chooseAccount(screen, 2, accounts.salesId);
        typeAmount(screen, "debit", 1, debit);
        typeAmount(screen, "credit", 2, credit);
    }

    static void click(QWidget* screen, const QString& buttonName)
    {
        auto* button = child<QPushButton>(screen, buttonName);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static QString labelText(QWidget* screen, const QString& name)
    {
        auto* label = child<QLabel>(screen, name);
        return label ? label->text() : QString();
    }
};

} // namespace ledrovo::testing

#pragma once

// Text a user may type that a screen must draw as typed: markup that a label would read as bold, and a name that
// reverses what follows it unless it is isolated. A screen test shows such a record and asks the labels that hold
// the text how they draw it.

#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>
#include <string>

namespace ledrovo::testing
{

struct TypedText
{
    const char* name;
    QString text;
};

inline QList<TypedText> typedTexts()
{
    return {{"markup", QStringLiteral("<b>html</b>")},
            {"rightToLeftOverride", QChar(0x202E) + QStringLiteral("Evil Trading")}};
}

inline std::string typedTextName(const ::testing::TestParamInfo<TypedText>& row)
{
    return row.param.name;
}

// The labels under `screen` that are shown and whose text holds `typed`.
inline QList<QLabel*> labelsHolding(const QWidget* screen, const QString& typed)
{
    QList<QLabel*> holding;
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        if (label->isVisibleTo(screen->window()) && label->text().contains(typed))
            holding.append(label);
    }
    return holding;
}

} // namespace ledrovo::testing

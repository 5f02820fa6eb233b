#pragma once

#include <QWidget>

// A widget someone forgot to put in the namespace.
class Sample : public QWidget
{
    Q_OBJECT
};

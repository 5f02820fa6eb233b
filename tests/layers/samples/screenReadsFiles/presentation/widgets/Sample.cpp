#include <QLabel>
#include <QFile>

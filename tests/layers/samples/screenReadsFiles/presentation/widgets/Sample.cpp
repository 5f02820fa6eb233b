#include <QFile>
#include <QLabel>

/*
 * Holds a one-string struct private to this translation unit.
 */
#include <QString>

namespace
{
struct Sample
{
    QString name;
};
} // namespace

/*
 * Gives a chart month its Arabic name from a fixed table, by the month number of its date.
 */
#include "data/services/MonthlyChartData.h"

#include <array>

namespace ledrovo
{

QString MonthlyChartData::monthLabel() const
{
    static const std::array<const char16_t*, 12> names = {u"يناير",
                                                          u"فبراير",
                                                          u"مارس",
                                                          u"أبريل",
                                                          u"مايو",
                                                          u"يونيو",
                                                          u"يوليو",
                                                          u"أغسطس",
                                                          u"سبتمبر",
                                                          u"أكتوبر",
                                                          u"نوفمبر",
                                                          u"ديسمبر"};
    // QDate::month() answers 0 for an invalid date, so an unset `month` gives a null label here
    // instead of an index of -1 below.
    const int monthNumber = month.date().month();
    if (monthNumber < 1 || monthNumber > 12)
        return {};
    // Months count from 1 and the table from 0: January (1) reads entry 0, December (12) entry 11.
    return QString::fromUtf16(names.at(std::size_t(monthNumber - 1)));
}

} // namespace ledrovo

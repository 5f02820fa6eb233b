#pragma once

// What the header of a list screen names without needing the whole of it: the container and the router it is
// built with, and the kit's list page, its feed and models.

class ProviderContainer;
class Router;

namespace ledrovo
{

template <typename T, typename Query, typename Figures>
class ListFeed;
class ListPage;
class RecordFilterProxyModel;
template <typename T>
class RecordTableModel;

} // namespace ledrovo

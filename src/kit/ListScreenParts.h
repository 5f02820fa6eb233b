#pragma once

// What the header of a list screen names without needing the whole of it: the container and the router it is
// built with, and the kit's list page, its feed and models.

namespace ledrovo
{

class ProviderContainer;
class Router;

template <typename T, typename Query, typename Figures>
class ListFeed;
class ListPage;
class RecordFilterProxyModel;
template <typename T>
class RecordTableModel;

} // namespace ledrovo

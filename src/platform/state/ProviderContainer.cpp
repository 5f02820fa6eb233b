#include "platform/state/ProviderContainer.h"

#include <algorithm>

namespace ledrovo
{

ProviderContainer::~ProviderContainer()
{
    // A provider's dispose hook may still use what it watched: dispose the latest built first.
    for (auto node = _buildOrder.rbegin(); node != _buildOrder.rend(); ++node)
        (*node)->dispose();
    for (auto& [key, node] : _nodes)
        node->dispose();
    _nodes.clear();
}

void ProviderContainer::recordBuilt(ProviderNode& node)
{
    _buildOrder.erase(std::remove(_buildOrder.begin(), _buildOrder.end(), &node), _buildOrder.end());
    _buildOrder.push_back(&node);
}

} // namespace ledrovo

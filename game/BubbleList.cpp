/*
 * Answers membership by scanning pointers linearly, so repeated calls add up.
 */
#include "game/BubbleList.h"

#include <algorithm>

bool BubbleList::contains(const Bubble* bubble) const {
    return std::find(items.begin(), items.end(), bubble) != items.end();
}

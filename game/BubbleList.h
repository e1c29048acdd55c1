// An ordered sequence of non-owning references to bubbles: appended at the back, walked front to
// back, with removal during a walk (removeIf); membership is by identity.
#pragma once

#include <cstddef>
#include <vector>

class Bubble;

class BubbleList {
  public:
    using iterator = std::vector<Bubble*>::iterator;
    using const_iterator = std::vector<Bubble*>::const_iterator;

    void append(Bubble* bubble) { items.push_back(bubble); }
    // Asks leaves about every element once, front to back, and drops those it says leave; the
    // rest keep their order. One pass, however many go.
    template <class Leaves> void removeIf(Leaves leaves);
    void clear() { items.clear(); }
    bool contains(const Bubble* bubble) const;

    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    Bubble* front() const { return items.front(); }
    Bubble* operator[](std::size_t index) const { return items[index]; }

    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }

  private:
    std::vector<Bubble*> items;
};

template <class Leaves> void BubbleList::removeIf(Leaves leaves) {
    auto kept = items.begin();
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (!leaves(*it)) {
            *kept++ = *it;
        }
    }
    items.erase(kept, items.end());
}

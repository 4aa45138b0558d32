/*
 * Holds each board as in-memory indexes, rebuilt whole by ReplaceAll or patched one name at a time
 * by SetNameFlights. State keeps every flight by id, names interned as small integers, and for
 * each day both each name's keys (best first) and a sorted array of each name's best key. Reads
 * take the shared lock, then binary-search that array with Above for ranks and slice it for pages;
 * the two writers take the lock exclusively. Keys are derived from stored Flights by KeyOf, so the
 * flight table and the per-day arrays must change together.
 */
#include "board_mirror.h"

#include <algorithm>
#include <mutex>

namespace board {

// Orders keys as ranking.h's RowRanksAbove orders board rows; every sort and lower_bound here uses
// it, so all arrays stay sorted by one rule.
bool BoardMirror::Above(const Key& a, const Key& b) {
    return RowRanksAbove(BestRow{a.id, a.centiseconds, a.caught}, BestRow{b.id, b.centiseconds, b.caught});
}

BoardMirror::Key BoardMirror::KeyOf(int64_t id, const Flight& f) {
    // The catch count is the three kinds summed after widening to 64 bits: atoms 3, flowers 2,
    // fractals 1 give caught 6.
    return Key{f.centiseconds, int64_t(f.atoms) + f.flowers + f.fractals, id};
}

int32_t BoardMirror::State::Intern(const std::string& name) {
    // A new name takes the next index, so names[id] gives it back; a name seen before keeps its
    // id. SetNameFlights keeps an id even when its name leaves the board; only ReplaceAll starts
    // the table afresh.
    auto [it, added] = nameIds.emplace(name, int32_t(names.size()));
    if (added) names.push_back(name);
    return it->second;
}

void BoardMirror::State::Add(int64_t day, int32_t name, const Entry& e) {
    flights[e.id] = Flight{day, e.centiseconds, e.receivedMs, name, e.atoms, e.flowers, e.fractals};
}

void BoardMirror::ReplaceAll(const std::vector<DayEntry>& flights) {
    // Built without the lock and swapped in whole under the exclusive lock, so readers see the old
    // state or the new one, never a mix.
    State fresh;
    fresh.flights.reserve(flights.size());
    for (const DayEntry& f : flights) {
        const int32_t name = fresh.Intern(f.entry.name);
        fresh.Add(f.day, name, f.entry);
        Day& d = fresh.days[f.day];
        d.names[name].push_back(KeyOf(f.entry.id, fresh.flights[f.entry.id]));
        ++d.exact;
    }
    for (auto& [day, d] : fresh.days) {
        d.bests.reserve(d.names.size());
        for (auto& [name, keys] : d.names) {
            // Sorting puts each name's best in front; that front key alone goes into bests, which
            // is then sorted so ranks can be binary-searched.
            std::sort(keys.begin(), keys.end(), Above);
            d.bests.push_back(keys.front());
        }
        std::sort(d.bests.begin(), d.bests.end(), Above);
    }
    std::unique_lock<std::shared_mutex> lock(mutex_);
    state_ = std::move(fresh);
}

void BoardMirror::SetNameFlights(int64_t day, const std::string& name, const std::vector<Entry>& flights) {
    std::unique_lock<std::shared_mutex> lock(mutex_);
    const int32_t nameId = state_.Intern(name);
    Day& d = state_.days[day];
    auto old = d.names.find(nameId);
    if (old != d.names.end()) {
        // The old best is found by its key while the old keys still exist, and is erased only if
        // the entry found is this name's own, matched by id.
        auto at = std::lower_bound(d.bests.begin(), d.bests.end(), old->second.front(), Above);
        if (at != d.bests.end() && at->id == old->second.front().id) d.bests.erase(at);
        // Old flights leave the table before new ones are added: in the other order, an id present
        // both before and after would be erased.
        for (const Key& k : old->second) state_.flights.erase(k.id);
        d.exact -= int64_t(old->second.size());
        d.names.erase(old);
    }
    // With no flights the name stays off this day's board; the Day itself remains, its count
    // lowered.
    if (flights.empty()) return;
    std::vector<Key> keys;
    for (const Entry& e : flights) {
        state_.Add(day, nameId, e);
        keys.push_back(KeyOf(e.id, state_.flights[e.id]));
    }
    std::sort(keys.begin(), keys.end(), Above);
    // Only the new best joins bests, inserted where lower_bound places it, which keeps the array
    // sorted without a full sort.
    d.bests.insert(std::lower_bound(d.bests.begin(), d.bests.end(), keys.front(), Above), keys.front());
    d.exact += int64_t(keys.size());
    d.names[nameId] = std::move(keys);
}

Entry BoardMirror::EntryOf(int64_t id) const {
    // at() throws for an id not held; callers pass ids read from this state under the lock, and
    // set the rank themselves.
    const Flight& f = state_.flights.at(id);
    Entry e;
    e.id = id;
    e.name = state_.names[size_t(f.name)];
    e.centiseconds = f.centiseconds;
    e.atoms = f.atoms;
    e.flowers = f.flowers;
    e.fractals = f.fractals;
    e.receivedMs = f.receivedMs;
    return e;
}

int64_t BoardMirror::PlayersAbove(const Day& d, const Key& k) const {
    // Counts bests ranked strictly above k, since lower_bound stops at the first that is not: with
    // bests A, B, C and k between B and C it returns 2.
    return std::lower_bound(d.bests.begin(), d.bests.end(), k, Above) - d.bests.begin();
}

std::optional<FlightStatus> BoardMirror::Status(int64_t id) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto f = state_.flights.find(id);
    if (f == state_.flights.end()) return std::nullopt;
    const Day& d = state_.days.at(f->second.day);
    FlightStatus st;
    st.id = id;
    st.state = FlightState::Exact;
    st.day = f->second.day;
    st.entry = EntryOf(id);
    // Whether this flight is its name's best; RankAmongPlayers combines that with the count above
    // to give the rank.
    st.best = d.names.at(f->second.name).front().id == id;
    st.entry.rank = RankAmongPlayers(PlayersAbove(d, KeyOf(id, f->second)), st.best);
    st.players = int64_t(d.bests.size());
    return st;
}

std::vector<Entry> BoardMirror::Board(int64_t day, int64_t offset, int64_t count) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    std::vector<Entry> entries;
    auto d = state_.days.find(day);
    if (d == state_.days.end() || offset < 0 || count <= 0) return entries;
    const int64_t size = int64_t(d->second.bests.size());
    // offset is zero-based and ranks one-based: offset 100 and count 100 on 150 players give ranks
    // 101 to 150; an offset past the end gives nothing.
    for (int64_t i = offset; i < size && i - offset < count; ++i) {
        entries.push_back(EntryOf(d->second.bests[size_t(i)].id));
        entries.back().rank = i + 1;
    }
    return entries;
}

std::vector<Entry> BoardMirror::NameEntries(int64_t day, const std::string& name, int64_t limit) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    std::vector<Entry> entries;
    auto d = state_.days.find(day);
    auto nameId = state_.nameIds.find(name);
    if (d == state_.days.end() || nameId == state_.nameIds.end()) return entries;
    auto keys = d->second.names.find(nameId->second);
    if (keys == d->second.names.end()) return entries;
    for (const Key& k : keys->second) {
        // A limit of zero or less yields no rows. Each row's rank is the place that flight would
        // take as the name's best.
        if (int64_t(entries.size()) >= limit) break;
        entries.push_back(EntryOf(k.id));
        const bool best = k.id == keys->second.front().id;
        entries.back().rank = RankAmongPlayers(PlayersAbove(d->second, k), best);
    }
    return entries;
}

BoardCounts BoardMirror::Counts(int64_t day) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto d = state_.days.find(day);
    if (d == state_.days.end()) return {};
    return BoardCounts{int64_t(d->second.bests.size()), d->second.exact};
}

size_t BoardMirror::Flights() const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return state_.flights.size();
}

}  // namespace board

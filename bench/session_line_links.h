#pragma once
// The links of the waiting-line trial, all over loopback from addresses of 127/8: a crowd of
// links that answer in a given way and come straight back whenever the master closes them
// (one epoll loop holds thousands), and an honest joiner that tries again and again, at a
// capped rate or behind a round trip if asked.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/frame_reader.h"
#include "runtime/session/current_users_file.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/session_flows.h"

namespace velna::bench::line {

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// An address of 127/8 in host order, as text.
inline std::string AddressText(uint32_t address) {
  const in_addr a{htonl(address)};
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

inline std::optional<uint32_t> ParseAddress(const std::string& text) {
  in_addr a{};
  if (::inet_pton(AF_INET, text.c_str(), &a) != 1 || (ntohl(a.s_addr) >> 24) != 127) return std::nullopt;
  return ntohl(a.s_addr);
}

// The `n`th address of a run of 127.`first`.x.y, never one ending in 0 or 255.
inline uint32_t NthAddress(uint8_t first, uint32_t n) {
  const uint32_t second = n / (250 * 250), third = n / 250 % 250 + 1, fourth = n % 250 + 1;
  return (127u << 24) | (static_cast<uint32_t>(first + second) << 16) | (third << 8) | fourth;
}

// A non-blocking link from `from` to 127.0.0.1:`port`, being made; -1 when it cannot be. The
// port is chosen at connect, so a link that comes back again and again from one address is
// never short of ports. `receive_buffer` > 0 keeps the system from reading ahead for it.
inline int OpenLink(uint32_t from, uint16_t port, int receive_buffer = 0) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
  if (receive_buffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(from);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline int LinkError(int fd) {
  int error = 0;
  socklen_t size = sizeof error;
  ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
  return error;
}

inline std::string Frame(std::string_view word, std::string_view parameter) {
  return *runtime::BuildFrame(word, parameter);
}

// A short name for the words a join is ended with.
inline std::string WordsLabel(std::string_view line) {
  using namespace velna::runtime;
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {kLineTurnedOverWords, "turned over"}, {kGaveWayIdleWords, "gave way (idle)"},
      {kGaveWaySlowWords, "gave way (slow)"}, {kGaveWayHeldWords, "gave way (held)"},
      {kNoIndexWords, "no index"},           {kLastIndexEndingWords, "last index"},
      {kIndexesClaimedWords, "claimed"},     {kEndLateWords, "end late"},
      {kNoAnswerWords, "no answer"},         {kLinksFullWords, "links full"},
      {kWrongAnswerWords, "wrong answer"},   {kInfoRefusedWords, "info refused"},
      {kKickedWords, "kicked"},             {kGaveWayWaitedWords, "gave way (waited)"},
      {kEndWaitWords, "end waited"}};
  line.remove_prefix(std::min(line.size(), kJoinRefusedPrefix.size()));
  for (const auto& [words, label] : kLabels)
    if (line == words) return std::string(label);
  return "words: " + std::string(line);
}

// How a link answers the master.
enum class Way {
  Quiet,         // answers the greeting, then nothing
  CancelStall,   // takes the information file, cancels every other file and stalls at its end
  Whole,         // takes every file and ends its join
  Returning,     // has the game: takes the information and current-users files, cancels the rest
  HoldEnd,       // takes the information file and one more, cancels the rest, stalls at its end
  HoldDecline,   // the same, but declines the current-users file at its end and stalls there
  WholeStall,    // takes every file and stalls at its end
  WholeDecline,  // takes every file, declines the current-users file at its end and stalls there
};

// How many files past the information file a way takes (SIZE_MAX: all), and how it meets its
// end: it takes the current-users file and ends its join, stalls at that file's header, or
// declines that file and stalls at the last step.
enum class EndWay { Finish, Stall, Decline };
inline size_t FilesPastInformation(Way way) {
  switch (way) {
    case Way::CancelStall: case Way::Returning: return 0;
    case Way::HoldEnd: case Way::HoldDecline: return 1;
    default: return SIZE_MAX;
  }
}
inline EndWay EndOf(Way way) {
  switch (way) {
    case Way::CancelStall: case Way::HoldEnd: case Way::WholeStall: return EndWay::Stall;
    case Way::HoldDecline: case Way::WholeDecline: return EndWay::Decline;
    default: return EndWay::Finish;
  }
}

// One link's side of the protocol: what it heard and what it answers. With `kept`, the files
// a joiner of that folder took whole, by their headers: it cancels those and adds each it takes
// whole, as a runtime that keeps its folder between tries does.
class Answerer {
 public:
  explicit Answerer(Way way, std::set<std::string>* kept = nullptr) : way_(way), kept_(kept) {}

  // Reads bytes from the master; returns the answers they call for.
  std::string Take(std::span<const uint8_t> bytes) {
    reader_.Append(bytes);
    std::string out;
    for (auto item = reader_.Next(); item.kind != net::FrameReader::Kind::None; item = reader_.Next()) {
      if (item.kind == net::FrameReader::Kind::Overflow) break;
      if (item.kind == net::FrameReader::Kind::Raw) {
        if (reader_.InRawMode()) continue;
        out += Frame("%RECEIVEOK", "9");
        Kept(taking_);
        continue;
      }
      const std::string_view text(reinterpret_cast<const char*>(item.Data.data()), item.Data.size());
      const auto f = runtime::ParseFrame(text);
      if (f) OnFrame(*f, out);
    }
    return out;
  }
  bool Joined() const { return joined_; }  // it heard "JOINOK"
  bool Placed() const { return headers_ > 0; }
  int Headers() const { return headers_; }
  // It heard the current-users file's header: it is in its end, everyone paused.
  bool InEnd() const { return in_end_; }
  // What the master told it before it joined: "-1", "-2", "-3" or its words' label; "" if nothing.
  const std::string& Told() const { return told_; }
  // Once it joined: the ends of others' joins it heard of since the last call ("JOIN", which
  // pauses the game, "JOINOK" or "JOINFAILED", which let it run again), in order.
  std::vector<std::string> TakeEndsHeard() { return std::exchange(ends_heard_, {}); }

 private:
  void OnFrame(const runtime::NetFrame& f, std::string& out) {
    const std::string& c = f.Command;
    if (c == "%CON_WITH_HOST") {
      out += Frame("%CON_READY_OK", "21");
      return;
    }
    if (joined_ && (c == "JOIN" || c == "JOINOK" || c == "JOINFAILED")) ends_heard_.push_back(c);
    if (!joined_ && (c == "-1" || c == "-2" || c == "-3")) told_ = c;
    if (!joined_ && c == runtime::kChatWord && f.Parameter.starts_with(runtime::kJoinRefusedPrefix))
      told_ = WordsLabel(f.Parameter);
    const bool header = c.size() > 15 && c.front() == '%' && c.find('\\') != std::string::npos;
    const bool information = header && headers_++ == 0;
    if (way_ == Way::Quiet || joined_) return;
    const EndWay end = EndOf(way_);
    if (c == "%Proc1" && end == EndWay::Finish) out += Frame("%PROC_2", "1");
    if (c == "JOINOK") joined_ = true;
    if (!header) return;
    const bool users = c.ends_with(runtime::kCurrentUsersFile);
    in_end_ = in_end_ || users;
    if (users && end == EndWay::Stall) return;
    const bool has = !information && !users && kept_ && kept_->contains(c);
    const bool wanted = information || (users ? end == EndWay::Finish : !has && taken_++ < FilesPastInformation(way_));
    if (!wanted) {
      out += Frame("%SENDCANCEL", "29");
      return;
    }
    uint64_t size = 0;
    std::from_chars(f.Parameter.data(), f.Parameter.data() + f.Parameter.size(), size);
    out += Frame("%RECEIVEOK", "9");
    taking_ = information || users ? std::string() : c;
    if (size > 0) reader_.ExpectRaw(size);
    else Kept(taking_);
  }
  void Kept(const std::string& header) {
    if (kept_ && !header.empty()) kept_->insert(header);
  }

  Way way_;
  std::set<std::string>* kept_;
  std::string taking_;  // the header of the game file it takes ("" for the others)
  net::FrameReader reader_;
  int headers_ = 0;
  size_t taken_ = 0;  // files past the information file taken
  bool joined_ = false;
  bool in_end_ = false;
  std::vector<std::string> ends_heard_;
  std::string told_;
};

// One link of the crowd: its way, its address (0: a new one at every comeback), how long each
// of its answers is held back (seconds), its greeting's too, and the bytes a second it reads
// at most (0: as they come). One that joins leaves at once, as a player that looked in.
struct CrowdLink {
  Way way = Way::Quiet;
  uint32_t address = 0;
  double late = 0;
  size_t rate = 0;
  // A link that joins slowly: at or above 0, its first header's answer is held back this long,
  // its other answers past the greeting not at all...
  double first_late = -1;
  // ...but those of its end (the current-users file's and "%PROC_2") this long each.
  double end_late = 0;
  // Above 0: once it has a header it reads nothing for this long, holding what the master sent,
  // then reads on (the master ended it before, and it sees that only behind those bytes).
  double hold = 0;

  // How long the answers to what it just read are held back: `headers_before` it heard before.
  double LateBy(const Answerer& talk, int headers_before) const {
    if (first_late < 0) return late;
    if (talk.Headers() == 0) return late;
    if (talk.InEnd()) return end_late;
    return headers_before == 0 ? first_late : 0;
  }
};

// What the crowd's links were told, and how often they came.
struct CrowdCounts {
  uint64_t links = 0;    // links made
  uint64_t closed = 0;   // links the master closed
  uint64_t placed = 0;   // of them, links that had a header
  std::map<std::string, uint64_t> told;  // why they were closed
  double seconds = 0;
};

// The crowd's links, in one thread: each comes straight back when the master closes it, or,
// with a `rate`, the crowd opens at most that many links a second, its first ones too.
class Crowd {
 public:
  // Fresh addresses come from 127.`fresh_first`.x.y on, each used once.
  // With `comeback` seconds, a closed link comes back that much later.
  Crowd(uint16_t port, std::vector<CrowdLink> plan, double rate = 0, uint8_t fresh_first = 100, double comeback = 0)
      : port_(port),
        rate_(rate),
        comeback_(comeback),
        fresh_first_(fresh_first),
        epoll_(::epoll_create1(EPOLL_CLOEXEC)),
        wake_(::eventfd(0, EFD_CLOEXEC)) {
    for (const CrowdLink& p : plan) links_.push_back({p, -1, false, Answerer(p.way)});
    epoll_event e{EPOLLIN, {.u64 = 0}};
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &e);
    thread_ = std::thread([this] { Run(); });
  }
  ~Crowd() { Stop(); }
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // Whether the master answered each link at least once, so it holds them all as it can.
  bool AllHeard() const { return heard_ >= links_.size(); }

  // Ends every link; what they were told.
  CrowdCounts Stop() {
    if (thread_.joinable()) {
      const uint64_t one = 1;
      (void)!::write(wake_, &one, sizeof one);
      thread_.join();
      for (Link& l : links_)
        if (l.fd >= 0) ::close(l.fd);
      ::close(epoll_);
      ::close(wake_);
    }
    return counts_;
  }

 private:
  struct Link {
    CrowdLink plan;
    int fd;
    bool connecting;
    Answerer talk;
    bool heard = false;  // the master sent it something once
    uint64_t made = 0;   // which of its links this is, so late answers go only to their own
    double tokens = 0;   // bytes its rate lets it read now
    double last = 0;     // when they were counted
    bool resting = false;  // out of them: it does not read until `last` plus a while
    bool held = false;     // it held the bytes of its first header (CrowdLink::hold)
  };
  struct Late {
    double due;
    size_t k;
    uint64_t made;
    std::string bytes;
  };

  // The link comes back at once, or at the crowd's pace.
  void Reopen(size_t k) {
    if (comeback_ > 0 && links_[k].made > 0) return retry_.push_back({Now() + comeback_, k});
    if (rate_ <= 0) return Open(k);
    next_open_ = std::max(next_open_, Now()) + 1 / rate_;
    retry_.push_back({next_open_, k});
  }

  void Open(size_t k) {
    Link& l = links_[k];
    // The joiner's links and the files of this process keep descriptors of their own.
    if (open_ >= most_open_) return retry_.push_back({Now() + 0.05, k});
    const uint32_t from = l.plan.address != 0 ? l.plan.address : NthAddress(fresh_first_, fresh_++);
    // A paced link keeps the system from reading ahead for it, as the paced joiner does.
    l.fd = OpenLink(from, port_, l.plan.rate > 0 ? 4096 : 0);
    if (l.fd < 0) return retry_.push_back({Now() + 0.05, k});
    ++open_;
    l.connecting = true;
    ++l.made;
    l.talk = Answerer(l.plan.way);
    l.tokens = 0;
    l.last = Now();
    l.resting = false;
    l.held = false;
    ++counts_.links;
    epoll_event e{EPOLLIN | EPOLLOUT, {.u64 = k + 1}};
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, l.fd, &e);
  }

  // The link ended: it comes back at once, or after a moment when it could not be made.
  void Close(size_t k, bool made) {
    Link& l = links_[k];
    ::close(l.fd);
    l.fd = -1;
    --open_;
    if (!made) return retry_.push_back({Now() + 0.05, k});
    ++counts_.closed;
    counts_.placed += l.talk.Placed();
    ++counts_.told[l.talk.Joined()         ? "joined"
                   : l.talk.Told().empty() ? (l.talk.Placed() ? "closed placed" : "closed")
                                           : l.talk.Told()];
    Reopen(k);
  }

  // A paced link's bytes allowed now: a bucket of at most a twentieth of a second's.
  size_t Allowed(Link& l) {
    if (l.plan.rate == 0) return buffer_.size();
    const double now = Now(), rate = static_cast<double>(l.plan.rate);
    l.tokens = std::min(std::max(4096.0, rate / 20), l.tokens + (now - l.last) * rate);
    l.last = now;
    return static_cast<size_t>(std::clamp(l.tokens, 0.0, static_cast<double>(buffer_.size())));
  }
  // Out of bytes: it stops reading until its bucket holds a kilobyte.
  void Rest(size_t k) { RestFor(k, (1024 - links_[k].tokens) / static_cast<double>(links_[k].plan.rate)); }
  void RestFor(size_t k, double seconds) {
    Link& l = links_[k];
    if (l.resting) return;
    l.resting = true;
    epoll_event e{0, {.u64 = k + 1}};
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, l.fd, &e);
    rest_.push_back({Now() + seconds, k, l.made, {}});
  }
  void Wake(size_t k) {
    Link& l = links_[k];
    l.resting = false;
    epoll_event e{EPOLLIN, {.u64 = k + 1}};
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, l.fd, &e);
  }

  void Read(size_t k) {
    Link& l = links_[k];
    for (int reads = 0; reads < 4; ++reads) {
      const size_t may = Allowed(l);
      if (may < 1024) return Rest(k);
      const ssize_t n = ::recv(l.fd, buffer_.data(), may, 0);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
      if (n <= 0) return Close(k, true);
      l.tokens -= static_cast<double>(n);
      if (!l.heard) {
        l.heard = true;
        ++heard_;
      }
      const int headers_before = l.talk.Headers();
      std::string answers = l.talk.Take(std::span(buffer_.data(), static_cast<size_t>(n)));
      // A link that joined leaves at once, and comes back.
      if (l.talk.Joined()) return Close(k, true);
      if (!answers.empty()) {
        if (const double late = l.plan.LateBy(l.talk, headers_before); late > 0)
          late_.push_back({Now() + late, k, l.made, std::move(answers)});
        else ::send(l.fd, answers.data(), answers.size(), MSG_NOSIGNAL);
      }
      if (l.plan.hold > 0 && !l.held && l.talk.Placed()) {
        l.held = true;
        return RestFor(k, l.plan.hold);
      }
    }
  }

  void Run() {
    const double start = Now();
    for (size_t k = 0; k < links_.size(); ++k) Reopen(k);
    std::vector<epoll_event> events(1024);
    for (;;) {
      int wait = -1;
      double soonest = -1;
      if (!retry_.empty()) soonest = std::min_element(retry_.begin(), retry_.end())->first;
      for (const Late& l : late_) soonest = soonest < 0 ? l.due : std::min(soonest, l.due);
      for (const Late& r : rest_) soonest = soonest < 0 ? r.due : std::min(soonest, r.due);
      if (soonest >= 0) wait = std::max(0, static_cast<int>((soonest - Now()) * 1000) + 1);
      const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), wait);
      for (int i = 0; i < n; ++i) {
        if (events[i].data.u64 == 0) {
          counts_.seconds = Now() - start;
          return;
        }
        const size_t k = events[i].data.u64 - 1;
        Link& l = links_[k];
        if (l.connecting) {
          if (!(events[i].events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) continue;
          if (LinkError(l.fd) != 0) {
            Close(k, false);
            continue;
          }
          l.connecting = false;
          epoll_event e{EPOLLIN, {.u64 = k + 1}};
          ::epoll_ctl(epoll_, EPOLL_CTL_MOD, l.fd, &e);
        }
        if (l.resting) {
          if (events[i].events & (EPOLLERR | EPOLLHUP)) Close(k, true);
          continue;
        }
        if (events[i].events & (EPOLLIN | EPOLLERR | EPOLLHUP)) Read(k);
      }
      const double now = Now();
      std::erase_if(late_, [&](const Late& l) {
        if (l.due > now) return false;
        const Link& to = links_[l.k];
        if (to.fd >= 0 && to.made == l.made) ::send(to.fd, l.bytes.data(), l.bytes.size(), MSG_NOSIGNAL);
        return true;
      });
      std::erase_if(rest_, [&](const Late& r) {
        if (r.due > now) return false;
        if (links_[r.k].fd >= 0 && links_[r.k].made == r.made && links_[r.k].resting) Wake(r.k);
        return true;
      });
      std::vector<std::pair<double, size_t>> due;
      std::erase_if(retry_, [&](const auto& r) { return r.first <= now && (due.push_back(r), true); });
      for (const auto& r : due) Open(r.second);
    }
  }

  uint16_t port_;
  double rate_;
  double comeback_;
  double next_open_ = 0;
  uint8_t fresh_first_;
  uint32_t fresh_ = 0;
  int epoll_;
  int wake_;
  std::vector<Link> links_;
  std::vector<std::pair<double, size_t>> retry_;  // when, which link
  std::vector<Late> late_;                        // answers held back
  std::vector<Late> rest_;                        // paced links resting, when they read again
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(64 << 10);
  CrowdCounts counts_;
  std::atomic<size_t> heard_{0};
  size_t open_ = 0;
  const size_t most_open_ = [] {
    rlimit files{};
    const size_t limit = ::getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
    return limit > 512 ? limit - 256 : limit / 2;
  }();
  std::thread thread_;
};

// An honest joiner's settings.
struct HonestPlan {
  uint16_t port = 0;
  uint32_t address = 0;
  Way way = Way::Whole;
  size_t rate = 0;      // bytes a second it reads at most (0: as fast as they come)
  double rtt = 0;       // seconds each way's bytes are held back, twice over (half each way)
  bool stay = false;    // once joined it stays, reading what comes; else it leaves at once
  int most_joins = 0;   // it stops after as many joins (0: it keeps trying)
  bool keeps_files = true;  // it keeps its folder between tries (else each try takes the game anew)
};

// One try: when it started (seconds from the run's start), how long it took, and how it
// ended: "joined", what it was told, "closed" when the link ended without a word, "cut"
// when the run ended first, "no link" when none could be made.
struct Try {
  double start = 0;
  double took = 0;
  std::string outcome;
};

// A try of an honest joiner until `end`. Bytes each way are held back rtt/2, as a relay would;
// the master still sees its bytes taken when this side reads them, so the round trip weighs
// on its answers, not on its acknowledgements.
inline Try OneTry(const HonestPlan& p, double origin, double end, std::set<std::string>* kept) {
  struct Chunk {
    double due;
    std::string bytes;  // empty: the link ended
  };
  const double start = Now();
  Try t{start - origin, 0, ""};
  const int fd = OpenLink(p.address, p.port, p.rate > 0 ? 4096 : 0);
  if (fd < 0) return {t.start, 0, "no link"};
  Answerer talk(p.way, kept);
  std::deque<Chunk> in, out;
  size_t in_bytes = 0, out_sent = 0;
  bool connected = false, ended = false;
  // The rate as a bucket of at most a twentieth of a second's bytes.
  const double burst = std::max(4096.0, static_cast<double>(p.rate) / 20);
  double tokens = burst, last = start;
  std::vector<uint8_t> buffer(64 << 10);
  const auto finish = [&](std::string outcome) {
    ::close(fd);
    if (!talk.Joined()) t.took = Now() - start;
    t.outcome = std::move(outcome);
    return t;
  };
  for (;;) {
    const double now = Now();
    if (now >= end) return finish(talk.Joined() ? "joined" : "cut");
    while (!in.empty() && in.front().due <= now) {
      if (in.front().bytes.empty())
        return finish(talk.Joined() ? "joined" : talk.Told().empty() ? "closed" : talk.Told());
      const std::string& b = in.front().bytes;
      const bool was_joined = talk.Joined();
      std::string answers = talk.Take(std::span(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
      in_bytes -= b.size();
      in.pop_front();
      if (!answers.empty()) out.push_back({now + p.rtt / 2, std::move(answers)});
      if (!was_joined && talk.Joined()) {
        t.took = now - start;
        if (!p.stay) return finish("joined");
      }
    }
    bool write_waits = false;
    while (connected && !out.empty() && out.front().due <= now) {
      const std::string& b = out.front().bytes;
      const ssize_t n = ::send(fd, b.data() + out_sent, b.size() - out_sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EAGAIN) {
        write_waits = true;
        break;
      }
      if (n < 0) {
        // The link ended: what the master said before is still on its way in.
        out.clear();
        out_sent = 0;
        break;
      }
      out_sent += static_cast<size_t>(n);
      if (out_sent == b.size()) {
        out.pop_front();
        out_sent = 0;
      }
    }
    if (p.rate > 0) tokens = std::min(burst, tokens + (now - last) * static_cast<double>(p.rate));
    last = now;
    size_t may = ended || in_bytes >= (1u << 20) ? 0 : buffer.size();
    if (p.rate > 0) may = std::min(may, static_cast<size_t>(tokens));
    double due = end;
    if (!in.empty()) due = std::min(due, in.front().due);
    if (!out.empty() && !write_waits) due = std::min(due, out.front().due);
    if (p.rate > 0 && may < 1024 && !ended) due = std::min(due, now + (1024 - tokens) / static_cast<double>(p.rate));
    pollfd pf{ended ? -1 : fd, 0, 0};
    if (!connected || write_waits) pf.events |= POLLOUT;
    if (connected && may >= std::min<size_t>(1024, buffer.size()) && !ended) pf.events |= POLLIN;
    const int wait = std::max(0, static_cast<int>((due - now) * 1000) + 1);
    if (::poll(&pf, 1, std::min(wait, 200)) <= 0) continue;
    if (!connected && (pf.revents & (POLLOUT | POLLERR | POLLHUP))) {
      if (LinkError(fd) != 0) return finish("no link");
      connected = true;
      continue;
    }
    if (!(pf.revents & (POLLIN | POLLERR | POLLHUP)) || ended) continue;
    const ssize_t n = ::recv(fd, buffer.data(), std::max<size_t>(may, 1), 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    const double arrived = Now() + p.rtt / 2;
    if (n <= 0) {
      ended = true;
      in.push_back({arrived, {}});
      continue;
    }
    tokens -= static_cast<double>(n);
    in_bytes += static_cast<size_t>(n);
    in.push_back({arrived, std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n))});
  }
}

// An honest joiner's tries until `end`, 0.5 s apart, from `origin` on.
inline std::vector<Try> TryToJoin(const HonestPlan& p, double origin, double end) {
  std::vector<Try> tries;
  int joins = 0;
  std::set<std::string> kept;  // its folder, between tries
  while (Now() < end) {
    tries.push_back(OneTry(p, origin, end, p.keeps_files ? &kept : nullptr));
    if (tries.back().outcome == "cut") break;
    joins += tries.back().outcome == "joined";
    if (p.stay && joins > 0) break;
    if (p.most_joins > 0 && joins >= p.most_joins) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  return tries;
}

// A player that joins and stays, in a thread of its own, noting when the game pauses for a
// join's end and runs again, as every player sees it.
class PauseWatch {
 public:
  PauseWatch(uint16_t port, uint32_t address) : thread_([this, port, address] { Run(port, address); }) {}
  ~PauseWatch() { Stop(); }
  PauseWatch(const PauseWatch&) = delete;
  PauseWatch& operator=(const PauseWatch&) = delete;

  bool Joined() const { return joined_; }
  // It leaves. The most the game was paused within any minute while it played, in seconds (-1:
  // it never joined), and how many pauses.
  std::pair<double, size_t> Stop() {
    if (thread_.joinable()) {
      stop_ = true;
      thread_.join();
    }
    if (!joined_) return {-1, 0};
    double most = 0;
    for (const auto& [start, stop] : pauses_) {
      double in = 0;
      for (const auto& [s, e] : pauses_) in += std::max(0.0, std::min(e, start + 60) - std::max(s, start));
      most = std::max(most, in);
    }
    return {most, pauses_.size()};
  }

 private:
  void Run(uint16_t port, uint32_t address) {
    const int fd = OpenLink(address, port);
    if (fd < 0) return;
    Answerer talk(Way::Whole);
    std::vector<uint8_t> buffer(64 << 10);
    bool connected = false;
    double paused_since = -1;
    while (!stop_) {
      pollfd pf{fd, static_cast<short>(connected ? POLLIN : POLLOUT), 0};
      if (::poll(&pf, 1, 100) <= 0) continue;
      if (!connected) {
        if (LinkError(fd) != 0) break;
        connected = true;
        continue;
      }
      const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) break;
      const std::string answers = talk.Take(std::span(buffer.data(), static_cast<size_t>(n)));
      if (!answers.empty()) ::send(fd, answers.data(), answers.size(), MSG_NOSIGNAL);
      joined_ = talk.Joined();
      for (const std::string& word : talk.TakeEndsHeard()) {
        if (word == "JOIN" && paused_since < 0) paused_since = Now();
        if (word != "JOIN" && paused_since >= 0) {
          pauses_.push_back({paused_since, Now()});
          paused_since = -1;
        }
      }
    }
    if (paused_since >= 0) pauses_.push_back({paused_since, Now()});
    ::close(fd);
  }

  std::atomic<bool> stop_{false};
  std::atomic<bool> joined_{false};
  std::vector<std::pair<double, double>> pauses_;  // when each pause began and ended
  std::thread thread_;
};

// One letter for a try's outcome, for a line of tries at a glance.
inline char Letter(const std::string& outcome) {
  static const std::map<std::string, char> letters = {
      {"joined", 'J'},          {"-1", '1'},          {"-2", '2'},
      {"-3", '3'},              {"turned over", 'T'}, {"gave way (idle)", 'I'},
      {"gave way (slow)", 'S'}, {"gave way (held)", 'H'}, {"gave way (waited)", 'G'},
      {"end waited", 'E'},      {"closed", 'C'},
      {"cut", 'x'},             {"no link", 'N'}};
  const auto it = letters.find(outcome);
  return it == letters.end() ? 'W' : it->second;
}

}  // namespace velna::bench::line

// The master's side of joining. Every connection on its way in keeps its own step and
// deadline, so its download runs beside the game and beside other joins and waits on no one;
// a step that is not answered in time fails that join alone. No join is failed for being
// slow while it moves on: a newcomer that finds every place held takes only the place of a
// join that made no progress. The end of a join ("JOIN", the current-users file, "JOINOK")
// pauses everyone: one joiner at a time, in the turn its address's own deeds and the master's
// own measures give it (EndsBefore), within a share of any minute. The address counts only for
// a kicked player's, which the master chose to keep out, and in the waiting line
// (waiting_line.h).
#include "runtime/session/master_service.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/text_files.h"
#include "runtime/screen/chat.h"
#include "runtime/session/file_send.h"
#include "runtime/session/join_end_turn.h"
#include "runtime/session/master_files.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "runtime/session/waiting_line.h"

namespace velna::runtime {
namespace {

using Step = JoiningPeer::Step;

constexpr size_t kSendChunk = 64 * 1024;
constexpr size_t kMaxUnsent = 1024 * 1024;
// What a joining connection's reader may hold: its answers are a few bytes each.
constexpr size_t kJoiningWindow = 2 * net::FrameReader::kMaxTextFrame;
constexpr int64_t kNever = INT64_MAX;
constexpr std::array<std::string_view, 3> kJoinAnswers = {"%RECEIVEOK", "%SENDCANCEL", "%PROC_2"};

SessionLink& Link(RuntimeContext& ctx) { return *ctx.Session.Link; }

JoiningPeer* Find(RuntimeContext& ctx, net::PeerId id) {
  SessionLink& link = Link(ctx);
  if (link.JoiningById.size() != link.Joining.size()) {
    link.JoiningById.clear();
    for (const auto& j : link.Joining) link.JoiningById.emplace(j->Id, j.get());
  }
  const auto it = link.JoiningById.find(id);
  return it == link.JoiningById.end() ? nullptr : it->second;
}

void Say(RuntimeContext& ctx, net::PeerId id, std::string_view word, std::string_view parameter) {
  const std::optional<std::string> frame = BuildFrame(word, parameter);
  if (!frame) return ctx.Log("a frame has no code page 949 form and is not sent: " + LogSafe(word));
  Link(ctx).Transport.Send(id, std::span(reinterpret_cast<const uint8_t*>(frame->data()), frame->size()));
}

// The lowest player index no one holds or is given; 0 when all are taken.
uint8_t FreePlayerIndex(RuntimeContext& ctx) {
  const SessionState& s = ctx.Session;
  const uint8_t ending = EndingJoinPlayer(ctx);
  for (uint8_t i = 1; i < kNetPlayerCount; ++i)
    if (!s.PeerActive[i] && s.NetPlayers[i].Slot == kFreeNetSlot && s.Link->Peers[i].Id == net::kNoPeer && i != ending)
      return i;
  return 0;
}

// Every link the master holds: its players' and those on their way in.
size_t LinksHeld(const RuntimeContext& ctx) {
  const SessionLink& link = *ctx.Session.Link;
  size_t n = link.Joining.size();
  for (const PeerLink& p : link.Peers) n += p.Id != net::kNoPeer;
  return n;
}

size_t FreePlayerIndexes(RuntimeContext& ctx) {
  const SessionState& s = ctx.Session;
  const uint8_t ending = EndingJoinPlayer(ctx);
  size_t n = 0;
  for (uint8_t i = 1; i < kNetPlayerCount; ++i)
    n += !s.PeerActive[i] && s.NetPlayers[i].Slot == kFreeNetSlot && s.Link->Peers[i].Id == net::kNoPeer && i != ending;
  return n;
}

// A line as a joiner can be told it: what has no code page 949 form shows as "?", as in the
// logs.
std::string Carried(std::string_view line) { return text::FromCp949(ToLogBytes(line)); }

// The connection is told why it is not taken and closed once that is sent.
void Refuse(RuntimeContext& ctx, net::PeerId id, std::string_view word) {
  Say(ctx, id, word, "");
  Link(ctx).Transport.CloseWhenSent(id);
}

size_t Claimed(const RuntimeContext& ctx, int64_t now) {
  const auto& joining = ctx.Session.Link->Joining;
  return static_cast<size_t>(
      std::count_if(joining.begin(), joining.end(), [&](const auto& j) { return ClaimsIndex(*j, now); }));
}

// Past its grace the join is too slow once, even at the slowest pace allowed from now on, it
// would not be done within the bound its game's size asks (kSlowGraceMs, then every byte and
// step at kSlowestBytesPerSecond): it took less than that pace gives over its time past the
// grace. So a join that keeps that pace keeps the grace as its lead, however late in the
// grace it started and however coarsely the system acknowledges its bytes; a pace averaged
// since its place would leave it only the grace's share of the whole bound. Its time is only
// the while something offered waited on it (ChargePace): a master slow to send, busy with
// other links, makes it no slower. `plain`: its round trip not counted off (waiting_line.h,
// rule 7). `pace`: the pace it is held to, the slowest unless others wait (rule 10).
bool TooSlow(const RuntimeContext& ctx, const JoiningPeer& j, bool plain = false,
             uint64_t pace = kSlowestBytesPerSecond) {
  const int64_t past_grace = (plain ? j.OwedPlainMs : j.OwedMs) - kSlowGraceMs;
  // Files done, it waits for its end: that while is bounded by kReadyHoldMs.
  if (!HoldsPlace(j) || j.step == Step::WaitTurn || past_grace <= 0) return false;
  return JoinProgress(ctx, j) * 1000 < static_cast<uint64_t>(past_grace) * pace;
}

// Who a join is, for the master's log: its address, and its index once it has one.
std::string Who(RuntimeContext& ctx, const JoiningPeer& j) {
  std::string who = " (" + Link(ctx).Transport.RemoteAddress(j.Id);
  if (j.Player != 0) who += ", player " + std::to_string(j.Player);
  return who + ")";
}

// A kicked address stays out until joining is opened again or kKickedOutMs passed.
void KeepOut(RuntimeContext& ctx, const std::string& address) {
  if (!address.empty()) Link(ctx).KickedUntil[address] = ctx.Clock().NowMs() + kKickedOutMs;
}

bool IsKickedOut(RuntimeContext& ctx, const std::string& address) {
  auto& kicked = Link(ctx).KickedUntil;
  const int64_t now = ctx.Clock().NowMs();
  std::erase_if(kicked, [&](const auto& k) { return k.second <= now; });
  return kicked.contains(address);
}

// The file bytes that wait for the joiner: queued here or held by the system unacknowledged.
size_t Unacknowledged(const RuntimeContext& ctx, const JoiningPeer& j) {
  const net::TcpTransport& t = ctx.Session.Link->Transport;
  return t.Unsent(j.Id) + t.InFlight(j.Id);
}

// Whether a frame sent now reaches the joiner as a frame, and at once. Once a header went out
// the joiner takes what follows as the file's bytes until the file is whole; after them it
// reads frames again, and a link whose bytes the joiner all took closes once the frame is
// written instead of waiting on a joiner that may never read.
bool TakesAFrame(const RuntimeContext& ctx, const JoiningPeer& j) {
  switch (j.step) {
    case Step::Greeted:
    case Step::Waiting:
    case Step::WaitTurn:
    case Step::WaitProgress: return true;
    case Step::WaitFileDone: return Unacknowledged(ctx, j) == 0;
    case Step::WaitHeaderAnswer:
    case Step::SendingData: return false;
  }
  return false;
}

// The join's link is no longer on its way in.
void Remove(RuntimeContext& ctx, JoiningPeer& j) {
  SessionLink& link = Link(ctx);
  if (const auto it = link.JoiningById.find(j.Id); it != link.JoiningById.end() && it->second == &j)
    link.JoiningById.erase(it);
  IndexLeaving(link, j);
  std::erase_if(link.Joining, [&](const auto& p) { return p.get() == &j; });
}

// Whether the join's end is its own doing, which marks its address (waiting_line.h, rule 4).
enum class Blame { Itself, NotItself };

// The join ends without a player: the log says `why` (unless it is empty: counted elsewhere),
// the joiner is told `line` when `tell`, its link goes, its address is marked when the end is
// its own doing, and when "JOIN" was sent "JOINFAILED" tells everyone.
void End(RuntimeContext& ctx, JoiningPeer& j, const std::string& why, const std::string& line, bool tell, Blame blame) {
  SessionLink& link = Link(ctx);
  const uint8_t player = j.Player;
  const int64_t now = ctx.Clock().NowMs();
  if (!why.empty()) ctx.Log(player != 0 ? why + Who(ctx, j) : why);
  if (player != 0) link.Ends.Ended(now, true);
  if (blame == Blame::Itself) link.Record.Lost(j.Address, now);
  if (tell) {
    Say(ctx, j.Id, kChatWord, line);
    link.Transport.CloseWhenSent(j.Id);
  } else {
    link.Transport.Close(j.Id);
  }
  Remove(ctx, j);
  if (player != 0) SendNetCommand(ctx, "JOINFAILED", std::to_string(player));
}

// The master ends the join: the joiner is told why in `words` where a frame reaches it as one
// (amid a file's bytes the link just ends, and the joiner names the file it was taking).
void Fail(RuntimeContext& ctx, JoiningPeer& j, std::string_view words, const std::string& why, Blame blame) {
  End(ctx, j, why, std::string(kJoinRefusedPrefix) + std::string(words), TakesAFrame(ctx, j), blame);
}

// A newcomer that kept its own address's turn holds that turn's room until it answers.
bool LineFull(const RuntimeContext& ctx) {
  const auto& lined = LineAndPlaces(*ctx.Session.Link);
  return static_cast<size_t>(std::count_if(lined.begin(), lined.end(), [](const JoiningPeer* j) {
           return j->step == Step::Waiting || (j->step == Step::Greeted && j->KeepsTurn);
         })) >= kMostWaiting;
}

// The newcomer takes a waiting link's turn in the full line, which is told so (waiting_line.h,
// rule 2); false when none gives way. One that took its own address's turn keeps that turn's
// place in the order.
bool TakeATurn(RuntimeContext& ctx, JoiningPeer& newcomer) {
  const TurnGiven given = TurnGivenUpFor(ctx, newcomer.Address, newcomer.AskingSince);
  if (!given.j) return false;
  newcomer.KeepsTurn = given.own;
  newcomer.PushedIn = !given.own;
  if (given.own) {
    newcomer.AskingSince = given.j->AskingSince;
    newcomer.WaitingSince = given.j->WaitingSince;
    newcomer.InLineSince = given.j->InLineSince;
    newcomer.LineAgedAt = given.j->LineAgedAt;
    Link(ctx).Record.HandedOn(newcomer.Address, ctx.Clock().NowMs());
  }
  Fail(ctx, *given.j, kLineTurnedOverWords,
       given.own ? "the waiting line is full: a link gives its turn to a newcomer of its own address"
                 : "the waiting line is full: the link that stands worst in it gives its turn to a newcomer",
       Blame::NotItself);
  return true;
}

// A line that names a file the master cannot send goes to its chat unless it was said since
// the listing's set of such files last changed.
void NoteUnsendable(RuntimeContext& ctx, const std::string& line) {
  std::vector<std::string>& said = Link(ctx).Unsendable.Said;
  if (std::find(said.begin(), said.end(), line) != said.end()) return;
  said.push_back(line);
  AddChatLine(ctx, line, kChatNotice);
}

// A file of the game cannot reach the joiner whole: the join fails, and both sides are told
// which and why. It is found as a header is about to go out, once the joiner answered the
// file before (it reads frames), or amid a file's bytes, where the link ends at once and the
// joiner drops the part it holds.
void FailUnsendable(RuntimeContext& ctx, JoiningPeer& j, const std::string& line) {
  NoteUnsendable(ctx, line);
  End(ctx, j, "a file of the game cannot be sent, the join fails: " + LogSafe(line), Carried(line),
      j.step != Step::SendingData, Blame::NotItself);
}

// Words for the players' indexes being all taken: by players, or the last by a join in its
// end.
std::string_view NoIndexWords(const RuntimeContext& ctx) {
  return EndingJoinPlayer(ctx) != 0 ? kLastIndexEndingWords : kNoIndexWords;
}

void SendHeader(RuntimeContext& ctx, JoiningPeer& j) {
  const OutgoingFile& f = j.Files[j.Next];
  Say(ctx, j.Id, "%" + f.Stamp + f.Path, std::to_string(f.Size));
  j.step = Step::WaitHeaderAnswer;
  j.HeaderAt = ctx.Clock().NowMs();
  j.Deadline = j.HeaderAt + kJoinStepMs;
}

// Whether the links that wait find every place held or every free index claimed, while an
// index is free for them.
bool NoRoomForWaiting(RuntimeContext& ctx, int64_t now) {
  const size_t free = FreePlayerIndexes(ctx);
  const auto& joining = Link(ctx).Joining;
  const auto held =
      static_cast<size_t>(std::count_if(joining.begin(), joining.end(), [](const auto& p) { return HoldsPlace(*p); }));
  return free > 0 && (held >= kMostPlaces || Claimed(ctx, now) >= free);
}

// A join that gave up its place for pace had its turn: its address asks anew, its waiting links
// with it, behind those that asked while it held the place (waiting_line.h, rules 3 and 10).
void AsksAnew(RuntimeContext& ctx, const JoiningPeer& j, int64_t now) {
  SessionLink& link = Link(ctx);
  link.Record.AsksAnew(j.Address, now);
  for (JoiningPeer* o : LineAndPlaces(link))
    if (o->step == Step::Waiting && !j.Address.empty() && o->Address == j.Address) o->AskingSince = now;
}

// A join between files that gives its place to those that wait: one that held it past its time
// while a link that stands better waits (waiting_line.h, rule 9), or one below the pace those
// that stand as well ask, its last file aside (rule 10), whose address then asks anew.
bool GivesWayBetweenFiles(RuntimeContext& ctx, JoiningPeer& j) {
  const int64_t now = ctx.Clock().NowMs();
  if (j.Player != 0 || !NoRoomForWaiting(ctx, now)) return false;
  if (const JoiningPeer* waiter = NextToBePlaced(ctx, now);
      waiter && HeldWhileWaitedMs(ctx, j, *waiter, now) >= kHoldWhileWaitedMs)
    return true;
  if (j.Next + 1 >= j.Files.size()) return false;
  const uint64_t pace = PaceWhileWaited(ctx, j, now);
  if (pace == 0 || !TooSlow(ctx, j, false, pace)) return false;
  AsksAnew(ctx, j, now);
  return true;
}

void NextFile(RuntimeContext& ctx, JoiningPeer& j) {
  j.Source = fs::FileHandle();
  // Between files it reads frames: one that gives way here is told why.
  if (GivesWayBetweenFiles(ctx, j))
    return End(ctx, j, "a join gives its place to those that waited: it took files past its time",
               std::string(kJoinRefusedPrefix) + std::string(kGaveWayWaitedWords), true, Blame::NotItself);
  // Counted only now: until the file is left behind its bytes count as the current file's.
  if (j.step == Step::WaitFileDone) j.Queued += j.Files[j.Next].Size;
  ++j.Next;
  if (j.Next < j.Files.size()) {
    const std::string unsendable = OpenFileToSend(ctx, j);
    if (!unsendable.empty()) return FailUnsendable(ctx, j, unsendable);
    return SendHeader(ctx, j);
  }
  if (j.Player == 0) {
    j.step = Step::WaitTurn;
    j.ReadySince = ctx.Clock().NowMs();
    j.EndAgedAt = EndAgedAt(ctx, j, j.ReadySince);
    j.Deadline = j.ReadySince + kEndWaitMs;
    return;
  }
  Say(ctx, j.Id, "%Proc1", "");
  j.step = Step::WaitProgress;
  j.Deadline = ctx.Clock().NowMs() + kJoinStepMs;
}

void StartData(RuntimeContext& ctx, JoiningPeer& j) {
  const OutgoingFile& f = j.Files[j.Next];
  if (f.Size == 0) return NextFile(ctx, j);
  j.Left = f.Size;
  j.MemoryOffset = 0;
  j.step = Step::SendingData;
  j.Deadline = ctx.Clock().NowMs() + kJoinStallMs;
  j.LastUnsent = Unacknowledged(ctx, j);
}

// Queues what the joiner may take now. Each byte it took moves the deadline on.
void SendData(RuntimeContext& ctx, JoiningPeer& j) {
  SessionLink& link = Link(ctx);
  const OutgoingFile& f = j.Files[j.Next];
  std::vector<uint8_t> chunk;
  while (j.Left > 0 && link.Transport.Unsent(j.Id) < kMaxUnsent) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(j.Left, kSendChunk));
    if (f.Source.empty()) {
      link.Transport.Send(j.Id, std::span(f.Bytes).subspan(j.MemoryOffset, n));
      j.MemoryOffset += n;
    } else {
      chunk.resize(n);
      const std::string unsendable = ctx.Calls.ReadFileToSend(ctx, j, chunk, f.Size - j.Left);
      if (!unsendable.empty()) return FailUnsendable(ctx, j, unsendable);
      link.Transport.Send(j.Id, chunk);
    }
    j.Left -= n;
  }
  if (j.Left > 0) return;
  j.Source = fs::FileHandle();
  j.step = Step::WaitFileDone;
}

// Each byte the joiner acknowledged moves the deadline on, however slowly it takes them: once
// all of a file's bytes are acknowledged, its answer is due within a step.
void WatchTaken(RuntimeContext& ctx, JoiningPeer& j) {
  const size_t waiting = Unacknowledged(ctx, j);
  if (waiting < j.LastUnsent)
    j.Deadline = ctx.Clock().NowMs() + (j.step == Step::WaitFileDone && waiting == 0 ? kJoinStepMs : kJoinStallMs);
  j.LastUnsent = waiting;
}

// The joiner's files are done and no other join is in its end: it takes the lowest free
// index, everyone hears "JOIN", and the current-users file goes out.
void StartEnd(RuntimeContext& ctx, JoiningPeer& j) {
  const uint8_t i = FreePlayerIndex(ctx);
  if (i == 0) return Fail(ctx, j, kNoIndexWords, "no player index is free for a joiner, its join ends", Blame::NotItself);
  const int64_t now = ctx.Clock().NowMs();
  j.Player = i;
  Link(ctx).Ends.Started(now, j.Address);
  SendNetCommand(ctx, "JOIN", std::to_string(i));
  j.FinishBy = now + JoinEndDeadlineMs(j);
  j.Files.push_back(CurrentUsersFileToSend(ctx, i));
  SendHeader(ctx, j);
}

// The first join in turn (EndTurnOf) takes the next end, when no end is under way and
// the pause share allows its deadline; the ones behind it wait their turn, so none passes the
// first for a deadline that fits sooner.
void StartNextEnd(RuntimeContext& ctx) {
  SessionLink& link = Link(ctx);
  if (EndingJoinPlayer(ctx) != 0) return;
  const int64_t now = ctx.Clock().NowMs();
  // Each join's turn is weighed once: it looks at every other join.
  JoiningPeer* next = nullptr;
  EndTurn least{};
  for (const auto& j : link.Joining) {
    if (j->step != Step::WaitTurn) continue;
    if (const EndTurn turn = EndTurnOf(ctx, *j, now); !next || turn < least) {
      next = j.get();
      least = turn;
    }
  }
  if (next && link.Ends.MayStart(now, JoinEndDeadlineMs(*next))) StartEnd(ctx, *next);
}

// Why a placed join gives way to the link `waiter`, in the words it is told (empty: it does
// not), and whether that is its own doing: it answered nothing past its grace, its files are
// done and it waited for its end past the while it may hold its place, it is too slow to take
// the game in a bounded time, it took files past its time while the waiter waited
// (HeldWhileWaitedMs), or its address holds more than its share (OverItsShare, of the `free`
// indexes with `indexes`) and it leans on its patience (waiting_line.h, rules 6, 7 and 9).
struct GiveWay {
  std::string_view words;
  Blame blame = Blame::NotItself;
  bool asks_anew = false;  // given up for pace: its address had its turn
};
GiveWay GiveWayOf(const RuntimeContext& ctx, const JoiningPeer& j, int64_t now, const JoiningPeer& waiter,
                  bool indexes, size_t free) {
  const std::string& waiting = waiter.Address;
  if (TookNothing(j) && now - j.PlacedAt >= GraceMs(j)) return {kGaveWayIdleWords, Blame::Itself};
  if (j.step == Step::WaitTurn && now - j.ReadySince >= kReadyHoldMs) return {kGaveWayHeldWords};
  if (TooSlow(ctx, j)) return {kGaveWaySlowWords, Blame::NotItself, true};
  // Amid a file no frame reaches it: its file's end is waited for a while (NextFile).
  if (const int64_t held = HeldWhileWaitedMs(ctx, j, waiter, now);
      held >= kHoldWhileWaitedMs + (TakesAFrame(ctx, j) ? 0 : kJoinStallMs))
    return {kGaveWayWaitedWords};
  // The share is looked at last: it counts every link's address.
  if (!OverItsShare(ctx, j, waiting, indexes, free, now)) return {};
  if (TookNothing(j) && now - j.PlacedAt >= kIdleGraceMs) return {kGaveWayIdleWords};
  if (TooSlow(ctx, j, true)) return {kGaveWaySlowWords, Blame::NotItself, true};
  return {};
}

// The placed join placed first of those that give way to a link from `waiting`, and why; no
// join when none does. With `claimer`, only one that counts against the `free` indexes.
struct GivingWay {
  JoiningPeer* j = nullptr;
  GiveWay why;
};
GivingWay GivesWay(RuntimeContext& ctx, bool claimer, const JoiningPeer& waiting, size_t free) {
  const int64_t now = ctx.Clock().NowMs();
  GivingWay first;
  for (const auto& j : Link(ctx).Joining) {
    if (!HoldsPlace(*j) || (claimer && !ClaimsIndex(*j, now))) continue;
    if (first.j && j->PlacedAt >= first.j->PlacedAt) continue;
    if (const GiveWay why = GiveWayOf(ctx, *j, now, waiting, claimer, free); !why.words.empty()) first = {j.get(), why};
  }
  return first;
}

// The join takes its place: the information file goes out first.
void Place(RuntimeContext& ctx, JoiningPeer& j) {
  j.PlacedAt = ctx.Clock().NowMs();
  j.LastLook = j.PlacedAt;
  j.OwedMs = 0;
  j.OwedPlainMs = 0;
  j.Files = {GameInfoFileToSend(ctx)};
  j.Next = 0;
  SendHeader(ctx, j);
}

// The joiner took the information file: the game's files follow. Listed only now, so links
// that go after a header cost no look at the game folder. What cannot be sent is logged at
// every try and said in the master's chat once for each set of such files.
void AddGameFiles(RuntimeContext& ctx, JoiningPeer& j) {
  std::vector<OutgoingFile> files = GameDataFilesToSend(ctx, &j.LeftOut);
  std::vector<std::string> listed = j.LeftOut;
  for (const OutgoingFile& f : files)
    if (!f.Problem.empty()) listed.push_back(f.Problem);
  UnsendableNotes& notes = Link(ctx).Unsendable;
  if (listed != notes.Listed) {
    notes.Listed = std::move(listed);
    notes.Said.clear();
  }
  for (const std::string& line : j.LeftOut) {
    ctx.Log(LogSafe(line));
    NoteUnsendable(ctx, line);
  }
  for (OutgoingFile& f : files) j.Files.push_back(std::move(f));
}

// The joins that wait for a place take them as places and indexes free or as a join gives
// way, in the order of their turns (waiting_line.h, rule 5). With no player index free at all
// they cannot end, and are told so. One that sent noise in this poll, or has frames unread, is
// passed over until it is quiet: a joiner that waits has nothing to say, and a link that keeps
// talking is ended for it before it costs a place and the information file.
void PlaceWaiting(RuntimeContext& ctx) {
  SessionLink& link = Link(ctx);
  for (;;) {
    const int64_t now = ctx.Clock().NowMs();
    JoiningPeer* next = NextToBePlaced(ctx, now);
    if (!next) return;
    const size_t free = FreePlayerIndexes(ctx);
    if (free == 0) {
      Fail(ctx, *next, NoIndexWords(ctx), "no player index is free for a joiner, its join ends", Blame::NotItself);
      continue;
    }
    const size_t held = static_cast<size_t>(std::count_if(link.Joining.begin(), link.Joining.end(),
                                                          [](const auto& p) { return HoldsPlace(*p); }));
    const bool indexes_claimed = Claimed(ctx, now) >= free;
    if (held >= kMostPlaces || indexes_claimed) {
      const GivingWay gives_way = GivesWay(ctx, indexes_claimed, *next, free);
      if (!gives_way.j) return;
      if (gives_way.why.asks_anew) AsksAnew(ctx, *gives_way.j, now);
      Fail(ctx, *gives_way.j, gives_way.why.words,
           "a join gives its place to a newcomer: it made no progress or too little", gives_way.why.blame);
      continue;
    }
    Place(ctx, *next);
  }
}

// "%PROC_2": the joiner plays. Its link becomes the player's.
void Complete(RuntimeContext& ctx, JoiningPeer& j) {
  SessionLink& link = Link(ctx);
  const uint8_t i = j.Player;
  link.Peers[i] = PeerLink{};
  link.Peers[i].Id = j.Id;
  link.Peers[i].Reader = std::move(j.Reader);
  const std::vector<std::string> left_out = std::move(j.LeftOut);
  link.Ends.Ended(ctx.Clock().NowMs(), false);
  link.Record.Joined(j.Address, ctx.Clock().NowMs());
  Remove(ctx, j);
  ctx.Session.PeerActive[i] = true;
  SendNetCommand(ctx, "JOINOK", "");
  // Told once the joiner plays, so its loading of the game does not clear the lines.
  for (const std::string& line : left_out) SendNet(ctx, i, kChatWord, Carried(line));
}

// The greeting answered: the join waits for a place. It is placed once the poll handled every
// link's frames, so no join is judged before its answers of the poll were read.
void Greeting(RuntimeContext& ctx, JoiningPeer& j, const NetFrame& f) {
  if (f.Command != "%CON_READY_OK")
    return Fail(ctx, j, kWrongAnswerWords, "a new connection did not answer its greeting and is closed: " + LogSafe(f.Command),
                Blame::Itself);
  DispatchNetCommand(ctx, f.Command, "21");
  // Greeted while there was room, it finds the line full: a burst greeted before any of it
  // answers fills the line no further than links that come one by one.
  if (!j.KeepsTurn && LineFull(ctx) && !TakeATurn(ctx, j))
    return Fail(ctx, j, kLineTurnedOverWords, "the waiting line filled before a new connection answered, it is closed",
                Blame::NotItself);
  j.step = Step::Waiting;
  IndexAnswered(Link(ctx), j);
  j.AnsweredAt = ctx.Clock().NowMs();
  if (!j.KeepsTurn) {
    j.InLineSince = ++Link(ctx).LineEntries;
    j.WaitingSince = j.AnsweredAt;
    j.LineAgedAt = LineAgedAt(ctx, j, j.AnsweredAt);
  }
  j.RoundTrip = std::clamp<int64_t>(j.AnsweredAt - j.GreetedAt, 0, kGreetingMs);
  j.Deadline = kNever;
}

// What a joiner answered in time moves its progress on; its quickest answer to a header sets
// how long its end may take.
void Counted(RuntimeContext& ctx, JoiningPeer& j, const std::string& c) {
  const bool header = j.step == Step::WaitHeaderAnswer && (c == "%RECEIVEOK" || c == "%SENDCANCEL");
  const bool file_done = j.step == Step::WaitFileDone && c == "%RECEIVEOK";
  if (!header && !file_done) return;
  ++j.Answers;
  // An answer waits a round trip on its line however quick the joiner (waiting_line.h, rule 6).
  j.OwedMs = std::max<int64_t>(0, j.OwedMs - j.RoundTrip);
  j.OwedPlainMs = std::max<int64_t>(0, j.OwedPlainMs - kAnswerStepMs);
  if (file_done && j.Next == 0 && j.Player == 0) AddGameFiles(ctx, j);
  if (!header) return;
  const int64_t took = ctx.Clock().NowMs() - j.HeaderAt;
  j.Slowest = std::max(j.Slowest, took);
}

bool IsJoinAnswer(std::string_view c) {
  return std::find(kJoinAnswers.begin(), kJoinAnswers.end(), c) != kJoinAnswers.end();
}

// The answer to the greeting, or one of kJoinAnswers.
void Answer(RuntimeContext& ctx, JoiningPeer& j, const NetFrame& f) {
  if (j.step == Step::Greeted) return Greeting(ctx, j, f);
  const std::string& c = f.Command;
  DispatchNetCommand(ctx, c, f.Parameter);
  // A join that answered nothing within its grace counted against no index: waking up when
  // others claimed them all, it is told once it took the information file (it reads frames
  // again), before the game.
  if (j.step == Step::WaitFileDone && c == "%RECEIVEOK" && j.Next == 0 && j.Player == 0 && j.Slowest >= GraceMs(j) &&
      Claimed(ctx, ctx.Clock().NowMs()) > FreePlayerIndexes(ctx))
    return End(ctx, j, "a join woke up when every free index was claimed, it ends",
               std::string(kJoinRefusedPrefix) +
                   std::string(FreePlayerIndexes(ctx) == 0 ? NoIndexWords(ctx) : kIndexesClaimedWords),
               true, Blame::Itself);
  Counted(ctx, j, c);
  // The information file is stamped afresh for each join: a joiner that will not take it
  // takes no game and would only pause everyone at its end.
  if (j.step == Step::WaitHeaderAnswer && c == "%SENDCANCEL" && j.Next == 0)
    return Fail(ctx, j, kInfoRefusedWords, "a joiner refused the game's information file, its join fails", Blame::Itself);
  if (j.step == Step::WaitHeaderAnswer && c == "%SENDCANCEL") return NextFile(ctx, j);
  if (j.step == Step::WaitHeaderAnswer && c == "%RECEIVEOK") return StartData(ctx, j);
  if (j.step == Step::WaitFileDone && c == "%RECEIVEOK") return NextFile(ctx, j);
  if (j.step == Step::WaitProgress && c == "%PROC_2") return Complete(ctx, j);
  Fail(ctx, j, kWrongAnswerWords, "join answer out of turn, the join fails: " + LogSafe(c), Blame::Itself);
}

// A frame that moves nothing is dropped and counted; a run of kMostNoiseFrames of them ends
// the join (counted too, so a crowd of such links costs the log one line now and then). True
// when it ended.
bool Noise(RuntimeContext& ctx, JoiningPeer& j) {
  DroppedFrames& d = Link(ctx).Dropped;
  ++d.Frames;
  j.Noisy = true;
  if (++j.Noise < kMostNoiseFrames) return false;
  ++d.Links;
  Fail(ctx, j, kWrongAnswerWords, {}, Blame::Itself);
  return true;
}

// Handles what the join's reader holds, up to its share of the poll; the rest waits for the
// next poll. An answer may end the join (failed, or complete with the link handed on): the
// connection is looked up again after each.
void TakeFrames(RuntimeContext& ctx, net::PeerId id) {
  for (JoiningPeer* j = Find(ctx, id); j && j->Handled < kFramesPerPoll;) {
    const net::FrameReader::Item item = j->Reader.Next();
    if (item.kind == net::FrameReader::Kind::None) return;
    if (item.kind != net::FrameReader::Kind::Frame)
      return Fail(ctx, *j, kWrongAnswerWords, "a joiner sent a frame over 4 KiB, its join fails", Blame::Itself);
    ++j->Handled;
    const std::string_view text(reinterpret_cast<const char*>(item.Data.data()), item.Data.size());
    const std::optional<NetFrame> f = ParseFrame(text);
    if (!f && j->step == Step::Greeted)
      return Fail(ctx, *j, kWrongAnswerWords, "a new connection did not answer its greeting and is closed: " + LogSafe(text),
                  Blame::Itself);
    if (!f || (j->step != Step::Greeted && !IsJoinAnswer(f->Command))) {
      if (Noise(ctx, *j)) return;
      continue;
    }
    j->Noise = 0;
    Answer(ctx, *j, *f);
    j = Find(ctx, id);
  }
}

// What waited on the joiner since its pace was last looked at counts against it: a header it
// has not answered, file bytes the system held for it as the poll began, a file whose bytes it
// had all taken at the last look and has not answered. The while it waited on the master (its
// answer unread, its bytes not yet written) does not.
void ChargePace(JoiningPeer& j, int64_t now) {
  if (!HoldsPlace(j)) return;
  int64_t from = j.LastLook;
  bool owes = false;
  if (j.step == Step::WaitHeaderAnswer) {
    owes = true;
    from = std::max(from, j.HeaderAt);
  } else if (j.step == Step::SendingData) {
    owes = j.Untaken;
  } else if (j.step == Step::WaitFileDone) {
    owes = j.Untaken || j.LastUnsent == 0;
  }
  if (owes && now > from) {
    j.OwedMs += now - from;
    j.OwedPlainMs += now - from;
  }
  j.LastLook = now;
}

// What the joiner is told of a step it did not take in time.
std::string_view LateWords(const JoiningPeer& j) { return j.Player != 0 ? kEndLateWords : kNoAnswerWords; }

std::string Late(const JoiningPeer& j, int64_t now) {
  if (now > j.FinishBy) return "a joiner did not end its join in time, the join fails";
  switch (j.step) {
    case Step::Greeted: return "a new connection did not answer its greeting within 5 seconds and is closed";
    case Step::SendingData:
    case Step::WaitFileDone: return "a joiner took no file bytes in time, its join fails";
    default: return "a joiner did not answer in time, its join fails";
  }
}

}  // namespace

int64_t JoinEndDeadlineMs(const JoiningPeer& j) {
  // In whole steps of kAnswerStepMs: answers a poll apart make ends alike, so the one ready
  // first goes first.
  const int64_t slowest = std::max<int64_t>(j.Slowest, 0) / kAnswerStepMs * kAnswerStepMs;
  return std::clamp(kJoinEndBaseMs + 4 * slowest, kJoinEndBaseMs, kJoinEndMs);
}

uint64_t JoinProgress(const RuntimeContext& ctx, const JoiningPeer& j) {
  uint64_t bytes = j.Queued;
  if ((j.step == Step::SendingData || j.step == Step::WaitFileDone) && j.Next < j.Files.size())
    bytes += j.Files[j.Next].Size - j.Left;
  const size_t waiting = Unacknowledged(ctx, j);
  return j.Answers * kStepWork + (bytes > waiting ? bytes - waiting : 0);
}

uint8_t EndingJoinPlayer(const RuntimeContext& ctx) {
  if (!ctx.Session.Link) return 0;
  for (const JoiningPeer* j : LineAndPlaces(*ctx.Session.Link))
    if (j->Player != 0) return j->Player;
  return 0;
}

void AcceptJoiner(RuntimeContext& ctx, net::PeerId Peer) {
  SessionState& s = ctx.Session;
  SessionLink& link = *s.Link;
  const std::string address = link.Transport.RemoteAddress(Peer);
  if (s.JoinClosed || IsKickedOut(ctx, address)) return Refuse(ctx, Peer, "-3");
  // "-1" says there are too many users: when players hold every index, or when its address
  // already brings as many users as a session can take. The last index given to a join in its
  // end may free again if that end fails. Not "-2" for the address: the master may be idle.
  if (FreePlayerIndexes(ctx) == 0) return Refuse(ctx, Peer, EndingJoinPlayer(ctx) != 0 ? "-2" : "-1");
  // Looked at before any link is shed for it.
  if (UnplacedFrom(ctx, address) >= kMostUnplacedFromOneAddress) return Refuse(ctx, Peer, "-1");
  // At the bound the oldest link still to answer its greeting goes: it had the most of its
  // seconds, and a newcomer that answers at once gets in however many never answer.
  if (LinksHeld(ctx) >= link.MostLinks) {
    // Greeted in Joining's order on a clock that never goes back: the first still to answer is
    // the oldest, behind at most the few in the line or past it.
    const auto first = std::find_if(link.Joining.begin(), link.Joining.end(),
                                    [](const auto& j) { return j->step == Step::Greeted; });
    if (first == link.Joining.end()) return Refuse(ctx, Peer, "-2");
    JoiningPeer* oldest = first->get();
    Fail(ctx, *oldest, kLinksFullWords,
         "the master holds as many links as it may: the oldest that did not answer its greeting is closed",
         Blame::NotItself);
  }
  const int64_t now = ctx.Clock().NowMs();
  auto j = std::make_unique<JoiningPeer>();
  j->Id = Peer;
  j->Address = address;
  j->AskingSince = link.Record.Asked(address, now);
  if (LineFull(ctx) && !TakeATurn(ctx, *j)) return Refuse(ctx, Peer, "-2");
  j->step = Step::Greeted;
  j->GreetedAt = now;
  j->Deadline = now + kGreetingMs;
  j->FinishBy = kNever;
  link.JoiningById.emplace(Peer, j.get());
  link.Joining.push_back(std::move(j));
  IndexEntered(link, *link.Joining.back());
  link.Transport.SetReadWindow(Peer, kJoiningWindow);
  Say(ctx, Peer, "%CON_WITH_HOST", "");
}

bool JoiningData(RuntimeContext& ctx, net::PeerId Peer, std::span<const uint8_t> Bytes) {
  JoiningPeer* j = Find(ctx, Peer);
  if (!j) return false;
  j->Reader.Append(Bytes);
  TakeFrames(ctx, Peer);
  return true;
}

bool JoiningLost(RuntimeContext& ctx, net::PeerId Peer) {
  JoiningPeer* j = Find(ctx, Peer);
  if (!j) return false;
  End(ctx, *j, "a joiner's link went away during its join", {}, false, Blame::Itself);
  return true;
}

void NoteUntakenBytes(RuntimeContext& ctx) {
  if (!ctx.Session.Link) return;
  const net::TcpTransport& t = Link(ctx).Transport;
  for (const auto& j : Link(ctx).Joining)
    j->Untaken = HoldsPlace(*j) && (j->step == Step::SendingData || j->step == Step::WaitFileDone) && t.InFlight(j->Id) > 0;
}

void ServiceJoins(RuntimeContext& ctx) {
  SessionLink& link = Link(ctx);
  // What waits in the readers from earlier polls, within what is left of each one's share.
  std::vector<net::PeerId> ids;
  for (const auto& j : link.Joining) ids.push_back(j->Id);
  for (const net::PeerId id : ids) TakeFrames(ctx, id);
  const int64_t now = ctx.Clock().NowMs();
  for (size_t k = 0; k < link.Joining.size();) {
    JoiningPeer& j = *link.Joining[k];
    ChargePace(j, now);
    // The master kept it waiting: its address is not marked.
    if (j.step == Step::WaitTurn && now > j.Deadline) {
      Fail(ctx, j, kEndWaitWords, "a join whose files are done waited for its end past its bound, it ends",
           Blame::NotItself);
      continue;
    }
    if (now > j.FinishBy || now > j.Deadline) {
      Fail(ctx, j, LateWords(j), Late(j, now), Blame::Itself);
      continue;
    }
    const bool sending = j.step == Step::SendingData || j.step == Step::WaitFileDone;
    if (sending) WatchTaken(ctx, j);
    if (j.step == Step::SendingData) SendData(ctx, j);
    if (k < link.Joining.size() && link.Joining[k].get() == &j) {
      if (sending) j.LastUnsent = Unacknowledged(ctx, j);
      ++k;
    }
  }
  PlaceWaiting(ctx);
  StartNextEnd(ctx);
  for (const auto& j : link.Joining) {
    j->Handled = 0;
    j->Noisy = false;
    // A reader holding more than a frame's worth has a whole frame for the next poll: nothing
    // more is read until it is down to a frame's worth, so a flooding link costs no read a poll.
    const size_t held = j->Reader.Buffered();
    link.Transport.SetReadWindow(j->Id, held > net::FrameReader::kMaxTextFrame ? 0 : kJoiningWindow - held);
  }
  LogDroppedFrames(ctx, link.Dropped);
}

void KeepKickedOut(RuntimeContext& ctx, uint8_t Player) {
  SessionLink* link = ctx.Session.Link.get();
  if (!link || Player >= link->Peers.size()) return;
  KeepOut(ctx, link->Transport.RemoteAddress(link->Peers[Player].Id));
}

bool EndKickedJoin(RuntimeContext& ctx, uint8_t Player) {
  if (!ctx.Session.Link || Player == 0) return false;
  for (const auto& j : Link(ctx).Joining) {
    if (j->Player != Player) continue;
    KeepOut(ctx, Link(ctx).Transport.RemoteAddress(j->Id));
    Fail(ctx, *j, kKickedWords, "the master kicked a joiner in its end, the join ends", Blame::NotItself);
    return true;
  }
  return false;
}

void ForgetKicked(RuntimeContext& ctx) {
  if (ctx.Session.Link) ctx.Session.Link->KickedUntil.clear();
}

}  // namespace velna::runtime

/*
 * Plays joiners by hand against a master, answering its greeting and file headers word by word so
 * that a test can stop or stall at a chosen point. Received bytes go through a frame reader, which
 * gives text frames until a file's size is expected, then raw pieces until that many bytes have
 * come. One joiner uses the transport and moves on only when polled; the other reads a plain
 * socket, as many bytes at a time as the test asks. Both accept a header with %RECEIVEOK and send
 * it again once a file with content has wholly arrived.
 */
#include "tests/runtime/session/raw_joiner.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/session/current_users_file.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/session_flows.h"

namespace velna::runtime::testing {

namespace {

// Binds to `from` before connecting, so the master sees that address; the local port stays 0 and
// the system picks one. A receive buffer is set before the connection is made, because TCP settles
// its window scaling then; 0 keeps the default. Returns -1 on failure with the socket closed,
// otherwise the caller owns it.
int Connect(const std::string& from, uint16_t port, int receive_buffer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd >= 0 && receive_buffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int ConnectFrom(const std::string& from, uint16_t port) { return Connect(from, port, 0); }

RawJoiner::RawJoiner(uint16_t port, Stop stop, const std::string& from)
    : id_(transport_.Connect("127.0.0.1", port, from)), stop_(stop) {}

// Accepts the header that HoldHeaders kept back; false when none is waiting.
bool RawJoiner::AnswerHeld() {
  if (!holding_) return false;
  holding_ = false;
  held_.clear();
  TakeFile(held_size_);
  return true;
}

void RawJoiner::TakeFile(uint64_t size) {
  Say("%RECEIVEOK", "9");
  // An empty file brings no raw bytes, so the first answer is the only one.
  if (size == 0) return;
  reader_.ExpectRaw(size);
  file_open_ = true;
}

void RawJoiner::Write(const std::string& bytes) {
  // With a delay of 200, bytes written at clock 1000 leave at the first Poll at 1200 or later.
  if (delay_ > 0) {
    late_.emplace_back(clock_() + delay_, bytes);
    return;
  }
  transport_.Send(id_, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void RawJoiner::Say(const std::string& word, const std::string& parameter) { Write(*BuildFrame(word, parameter)); }

bool RawJoiner::Heard(const std::string& word) const {
  return std::find(words_.begin(), words_.end(), word) != words_.end();
}

bool RawJoiner::HeardRefusal() const { return Heard("-1") || Heard("-2") || Heard("-3") || !told_.empty(); }

void RawJoiner::Poll() {
  // The queue goes out in order: an entry not yet due holds back those behind it.
  for (; !late_.empty() && late_.front().first <= clock_(); late_.pop_front())
    transport_.Send(id_, std::span(reinterpret_cast<const uint8_t*>(late_.front().second.data()), late_.front().second.size()));
  for (const net::NetEvent& e : transport_.Poll()) {
    if (e.peer != id_) continue;
    if (e.kind == net::NetEvent::Kind::Closed || e.kind == net::NetEvent::Kind::ConnectFailed) closed_ = true;
    if (e.kind == net::NetEvent::Kind::Data) reader_.Append(e.Bytes);
  }
  // Runs even after a close was seen, so frames that arrived before it still count.
  for (net::FrameReader::Item item = reader_.Next(); item.kind != net::FrameReader::Kind::None; item = reader_.Next()) {
    if (item.kind == net::FrameReader::Kind::Raw) {
      file_bytes_ += item.Data.size();
      // A file may come in several pieces; only the one that ends raw mode is answered.
      if (!reader_.InRawMode() && file_open_) {
        file_open_ = false;
        Say("%RECEIVEOK", "9");
      }
      continue;
    }
    const std::string_view text(reinterpret_cast<const char*>(item.Data.data()), item.Data.size());
    if (const auto f = ParseFrame(text)) OnFrame(f->Command, f->Parameter);
  }
}

void RawJoiner::OnFrame(const std::string& command, const std::string& parameter) {
  // Recorded before any stop is looked at, so Heard also knows the words left unanswered.
  words_.push_back(command);
  if (command == kChatWord && parameter.starts_with(kJoinRefusedPrefix)) told_ = parameter;
  if (command == "%CON_WITH_HOST") {
    greeted_ = true;
    Say("%CON_READY_OK", "21");
    return;
  }
  if (stop_ == Stop::AfterGreeting) return;
  if (command == "%Proc1" && stop_ == Stop::AtProgress) return;
  if (command == "%Proc1") {
    joined_ = true;
    // The extra bytes go in the same write as the answer, directly behind it.
    Write(*BuildFrame("%PROC_2", "1") + with_progress_);
    return;
  }
  // A header is %, fourteen digits and a path, as in "%20250101000000\remotes\...", so a short
  // word such as %Proc1 does not pass.
  const bool header = command.size() > 15 && command.front() == '%' && command.find('\\') != std::string::npos;
  if (!header) return;
  if (stop_ == Stop::OneHeader) {
    transport_.Close(id_);
    closed_ = true;
    return;
  }
  ++headers_;
  const bool users = command.ends_with(std::string(kCurrentUsersFile));
  // The stalling stops fall silent at the users file. Before it, TwoAndStall takes two files and
  // CancelAndStall one, cancelling the rest; HasTheGame also takes one but accepts the users file.
  if ((stop_ == Stop::AtUsersFile || stop_ == Stop::CancelAndStall || stop_ == Stop::TwoAndStall) && users) return;
  if (stop_ == Stop::TwoAndStall && headers_ > 2) return Say("%SENDCANCEL", "29");
  if ((stop_ == Stop::CancelAndStall || stop_ == Stop::HasTheGame) && headers_ > 1 && !users)
    return Say("%SENDCANCEL", "29");
  if (stop_ == Stop::CancelAll) return Say("%SENDCANCEL", "29");
  const uint64_t size = std::stoull(parameter);
  if (stop_ == Stop::HoldHeaders) {
    holding_ = true;
    held_ = command;
    held_size_ = size;
    return;
  }
  TakeFile(size);
}

// The small receive buffer makes unread bytes back up to the sender early. `kept` is borrowed, may
// be null, and carries the finished files from one try to the next. The socket turns non-blocking
// only after the connection is made.
SteadyReader::SteadyReader(uint16_t port, const std::string& from, std::set<std::string>* kept)
    : fd_(Connect(from, port, 4096)), kept_(kept) {
  if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  closed_ = fd_ < 0;
}

SteadyReader::~SteadyReader() {
  if (fd_ >= 0) ::close(fd_);
}

void SteadyReader::Say(const std::string& word, const std::string& parameter) {
  const std::string frame = *BuildFrame(word, parameter);
  ::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL);
}

void SteadyReader::Read(size_t bytes) {
  // A receive of zero bytes returns 0, which would be taken for a close below.
  if (bytes == 0 || closed_) return;
  std::vector<uint8_t> in(bytes);
  const ssize_t n = ::recv(fd_, in.data(), in.size(), 0);
  // Having nothing to read yet, or being interrupted, is no close.
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed_ = true;
  if (n <= 0) return;
  in.resize(static_cast<size_t>(n));
  reader_.Append(in);
  for (auto item = reader_.Next(); item.kind != net::FrameReader::Kind::None; item = reader_.Next()) {
    if (item.kind == net::FrameReader::Kind::Raw) {
      file_bytes_ += item.Data.size();
      if (reader_.InRawMode()) continue;
      if (kept_) kept_->insert(taking_);
      Say("%RECEIVEOK", "9");
      continue;
    }
    const auto f = ParseFrame(std::string_view(reinterpret_cast<const char*>(item.Data.data()), item.Data.size()));
    if (!f) continue;
    if (f->Command == "%CON_WITH_HOST") Say("%CON_READY_OK", "21");
    if (f->Command == "%Proc1") Say("%PROC_2", "1");
    if (f->Command == "JOINOK") joined_ = true;
    if (f->Command == "-1" || f->Command == "-2" || f->Command == "-3") refused_ = true;
    if (f->Command == kChatWord && f->Parameter.starts_with(kJoinRefusedPrefix)) {
      refused_ = true;
      told_ = f->Parameter;
    }
    if (f->Command.size() > 15 && f->Command.front() == '%' && f->Command.find('\\') != std::string::npos) {
      const uint64_t size = std::stoull(f->Parameter);
      // The information file comes first and is taken at every try.
      if (kept_ && headers_++ > 0 && kept_->contains(f->Command)) {
        Say("%SENDCANCEL", "29");
        continue;
      }
      // Raw pieces carry no name, so it is kept here until the file is complete.
      taking_ = f->Command;
      Say("%RECEIVEOK", "9");
      if (size > 0) reader_.ExpectRaw(size);
      else if (kept_) kept_->insert(taking_);
    }
  }
}

}  // namespace velna::runtime::testing

#pragma once
#include <cstdint>
#include <memory>

namespace velna::gfx {

// The pixel memory all the pictures a program decodes from files may hold together. One
// file's picture is bounded by kMaxSurfaceBytes; without a bound on the sum, a game of many
// tiny files that each claim a huge picture would take all the memory there is.
inline constexpr uint64_t kDefaultPictureBudget = uint64_t{2} << 30;

class PictureBudget;

// A picture's share of its program's budget, given back when the charge goes (it moves with
// the surface that holds the picture). Empty: nothing charged.
class PictureCharge {
 public:
  PictureCharge() = default;
  ~PictureCharge() { Release(); }
  PictureCharge(PictureCharge&& other) noexcept;
  PictureCharge& operator=(PictureCharge&& other) noexcept;
  // A copy holds nothing: a copied surface is a working copy, not the picture that was loaded.
  PictureCharge(const PictureCharge&) {}
  PictureCharge& operator=(const PictureCharge& other) {
    if (this != &other) Release();
    return *this;
  }

  uint64_t Bytes() const { return bytes_; }

  // `bytes` more taken from this charge's budget into `more` (what is derived from the
  // picture, kept beside it); false, nothing taken, when they would pass its bound or this
  // charge holds nothing.
  bool ChargeBeside(uint64_t bytes, PictureCharge& more) const;

 private:
  friend class PictureBudget;
  struct Account;
  PictureCharge(std::shared_ptr<Account> account, uint64_t bytes) : account_(std::move(account)), bytes_(bytes) {}
  // `bytes` from `account` into `charge`, unless they would pass its bound.
  static bool Take(const std::shared_ptr<Account>& account, uint64_t bytes, PictureCharge& charge);
  void Release();

  // Shared with the budget, so a picture outliving its program's budget still gives back safely.
  std::shared_ptr<Account> account_;
  uint64_t bytes_ = 0;
};

struct PictureCharge::Account {
  uint64_t in_use = 0;
  uint64_t bound = kDefaultPictureBudget;
};

// One per program, owned by its context (through its DirectDraw object). A charge is asked for
// before the picture's memory is taken.
class PictureBudget {
 public:
  explicit PictureBudget(uint64_t bound = kDefaultPictureBudget);

  uint64_t Bound() const { return account_->bound; }
  // A lower bound refuses the next pictures; those held already stay.
  void SetBound(uint64_t bound) { account_->bound = bound; }
  uint64_t InUse() const { return account_->in_use; }

  // `bytes` taken from the budget, or nothing when they would pass its bound.
  bool Charge(uint64_t bytes, PictureCharge& charge);

 private:
  std::shared_ptr<PictureCharge::Account> account_;
};

}  // namespace velna::gfx

/*
 * Counts bytes against a bound in an account that the budget and its charges share; the counters
 * are plain integers with no locking.
 */
#include "platform/gfx/picture_budget.h"

#include <utility>

namespace velna::gfx {

PictureCharge::PictureCharge(PictureCharge&& other) noexcept
    : account_(std::move(other.account_)), bytes_(std::exchange(other.bytes_, 0)) {}

PictureCharge& PictureCharge::operator=(PictureCharge&& other) noexcept {
  if (this != &other) {
    Release();
    account_ = std::move(other.account_);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void PictureCharge::Release() {
  // Clearing both fields afterwards makes a second release harmless.
  if (account_) account_->in_use -= bytes_;
  account_.reset();
  bytes_ = 0;
}

bool PictureCharge::Take(const std::shared_ptr<Account>& account, uint64_t bytes, PictureCharge& charge) {
  // Testing bytes against the bound first keeps the subtraction from wrapping: with bound 100 and
  // 70 in use, 30 fits and 31 does not.
  if (!account || bytes > account->bound || account->in_use > account->bound - bytes) return false;
  account->in_use += bytes;
  // Whatever the charge held before is released only here, after the new bytes were counted.
  charge = PictureCharge(account, bytes);
  return true;
}

bool PictureCharge::ChargeBeside(uint64_t bytes, PictureCharge& more) const { return Take(account_, bytes, more); }

PictureBudget::PictureBudget(uint64_t bound) : account_(std::make_shared<PictureCharge::Account>()) {
  account_->bound = bound;
}

bool PictureBudget::Charge(uint64_t bytes, PictureCharge& charge) {
  return PictureCharge::Take(account_, bytes, charge);
}

}  // namespace velna::gfx

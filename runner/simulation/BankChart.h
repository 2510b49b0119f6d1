#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

namespace velmor::runner::simulation {

// The bank of one session over its games, with the start as a dashed line and the lowest point
// marked. Long sessions are drawn as the range each pixel column covers.
class BankChart : public QWidget {
  Q_OBJECT

 public:
  explicit BankChart(QWidget* parent = nullptr);
  void SetBanks(std::int64_t start, std::vector<std::int64_t> banks);
  QSize sizeHint() const override { return {520, 220}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::int64_t start_ = 0;
  std::vector<std::int64_t> banks_;
};

// How the final banks of the sessions spread: bars over equal ranges of the bank.
class FinalBankHistogram : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBins = 20;
  explicit FinalBankHistogram(QWidget* parent = nullptr);
  void SetBanks(std::vector<std::int64_t> finals);
  QSize sizeHint() const override { return {520, 180}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::int64_t> finals_;
};

}  // namespace velmor::runner::simulation

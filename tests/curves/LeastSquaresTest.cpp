// QrBasis: least-squares solutions against known answers, dependent columns,
// the trial of a last column and going back, and a system whose normal
// equations would lose every digit.
#include <gtest/gtest.h>

#include <vector>

#include "curves/LeastSquares.h"

namespace {

const std::vector<double> ones = {1, 1, 1, 1};
const std::vector<double> terms = {0, 1, 2, 3};
// 1 + 2x plus 0.5 (1, -1, -1, 1), which is orthogonal to 1 and x: the
// solution is (1, 2) and the sum of squares 4 * 0.25.
const std::vector<double> observed = {1.5, 2.5, 4.5, 7.5};

TEST(QrBasisTest, SolvesAnOverdeterminedSystemExactly) {
  QrBasis basis(observed, 2);
  EXPECT_TRUE(basis.Add(ones));
  // Against the mean 4 alone: 2.5^2 + 1.5^2 + 0.5^2 + 3.5^2.
  EXPECT_NEAR(basis.Sse(), 21.0, 1e-13);
  EXPECT_TRUE(basis.Add(terms));
  const std::vector<double> b = basis.Betas();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0], 1.0, 1e-14);
  EXPECT_NEAR(b[1], 2.0, 1e-14);
  EXPECT_NEAR(basis.Sse(), 1.0, 1e-14);
}

TEST(QrBasisTest, DropsADependentColumnWithBetaZero) {
  QrBasis basis(observed, 3);
  basis.Add(ones);
  basis.Add(terms);
  const std::vector<double> combination = {1, 3, 5, 7};  // 1 + 2x
  EXPECT_FALSE(basis.Add(combination));
  const std::vector<double> b = basis.Betas();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_NEAR(b[0], 1.0, 1e-14);
  EXPECT_NEAR(b[1], 2.0, 1e-14);
  EXPECT_EQ(b[2], 0.0);
  EXPECT_NEAR(basis.Sse(), 1.0, 1e-14);
}

TEST(QrBasisTest, TriesALastColumnAndGoesBack) {
  QrBasis basis(observed, 3);
  basis.Add(ones);
  const std::vector<double> squares = {0, 1, 4, 9};
  const double sseWithTerms = basis.SseWith(terms);
  EXPECT_NEAR(sseWithTerms, 1.0, 1e-14);
  const QrBasis::Projection projection = basis.Project();
  EXPECT_NEAR(projection.SseWith(terms, 14.0), 1.0, 1e-12);
  EXPECT_NEAR(projection.rr, basis.Sse(), 1e-14);
  basis.Add(terms);
  EXPECT_NEAR(basis.Sse(), sseWithTerms, 1e-14);
  basis.Add(squares);
  basis.Truncate(1);
  EXPECT_EQ(basis.Columns(), 1);
  EXPECT_NEAR(basis.SseWith(terms), sseWithTerms, 1e-14);
  // More columns than observations: the fifth is dependent.
  QrBasis square(std::vector<double>{1, 2}, 3);
  EXPECT_TRUE(square.Add(std::vector<double>{1, 0}));
  EXPECT_TRUE(square.Add(std::vector<double>{0, 1}));
  EXPECT_FALSE(square.Add(std::vector<double>{1, 1}));
  EXPECT_EQ(square.Sse(), 0.0);
}

TEST(QrBasisTest, KeepsTheDigitsTheNormalEquationsLose) {
  // Columns 1 and 1 + 1e-7 x: the condition number is about 1e7, that of
  // the normal equations 1e14, which leaves them about two digits.
  const double e = 1e-7;
  std::vector<double> nearlyOnes;
  std::vector<double> y;
  for (double x : {0.0, 1.0, 2.0, 3.0, 4.0}) {
    nearlyOnes.push_back(1 + e * x);
    y.push_back(2 + 3 * (1 + e * x));
  }
  QrBasis basis(y, 2);
  basis.Add(std::vector<double>(5, 1.0));
  basis.Add(nearlyOnes);
  const std::vector<double> b = basis.Betas();
  EXPECT_NEAR(b[0], 2.0, 1e-7);
  EXPECT_NEAR(b[1], 3.0, 1e-7);
}

}  // namespace

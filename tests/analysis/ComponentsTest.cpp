// Principal components: a covariance matrix built from known eigenvectors
// gives them back, signed by the rule; the sample covariance, the changes
// and the scores of small samples worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/Components.h"

namespace {

using Vector = std::vector<double>;

void ExpectNear(const Vector& actual, const Vector& expected, double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "at " << i;
}

// Q diag(values) Q^T of the orthonormal rows `vectors`, multiplied out here.
SquareMatrix MatrixOf(const SquareMatrix& vectors, const Vector& values) {
  const std::size_t n = vectors.size();
  SquareMatrix matrix(n, Vector(n, 0.0));
  for (std::size_t c = 0; c < n; ++c)
    for (std::size_t a = 0; a < n; ++a)
      for (std::size_t b = 0; b < n; ++b) matrix[a][b] += values[c] * vectors[c][a] * vectors[c][b];
  return matrix;
}

// Four orthonormal vectors that read as level, slope, curvature and a
// zigzag, each already signed by the rule, with eigenvalues 4, 2, 1, 0.5
// given in a shuffled order and with signs the rule must turn.
TEST(ComponentsTest, KnownEigenvectorsComeBackSigned) {
  const SquareMatrix signedVectors = {{0.5, 0.5, 0.5, 0.5},     // sums to 2
                                      {-0.5, -0.5, 0.5, 0.5},   // longest above shortest
                                      {-0.5, 0.5, 0.5, -0.5},   // positive at position 2
                                      {0.5, -0.5, 0.5, -0.5}};  // all tie in magnitude: the first positive
  const SquareMatrix given = {
      {-0.5, 0.5, -0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}, {0.5, -0.5, -0.5, 0.5}, {0.5, 0.5, -0.5, -0.5}};
  const Components components = ComponentsOf(MatrixOf(given, {0.5, 4, 1, 2}));
  ExpectNear(components.eigenvalues, {4, 2, 1, 0.5}, 1e-12);
  ASSERT_EQ(components.loadings.size(), 4u);
  for (std::size_t c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    ExpectNear(components.loadings[c], signedVectors[c], 1e-12);
  }
  EXPECT_NEAR(components.trace, 7.5, 1e-12);
  EXPECT_NEAR(ExplainedShare(components, 0), 4 / 7.5, 1e-12);
}

// Samples whose covariance is singular (terms that move together, a term
// that does not move): the variances are the squared lengths of the one
// common move and 0 for the others, never below 0 however the solver
// rounds, the shares add up to exactly 1, and no loading is -0.
TEST(ComponentsTest, ASingularCovarianceHasNoNegativeVariance) {
  const std::vector<double> levels = {5.12, 4.87, 5.31, 5.02, 4.66, 4.95, 5.48, 5.2, 4.79, 5.05};
  struct Case {
    const char* name;
    Vector move;  // each row is the level times this, plus a constant
  };
  const Case cases[] = {
      {"three terms in step", {1, 1, 1}},
      {"two in step, one fixed", {1, 0, 1}},
      {"four at different scales", {1, 2, -0.5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleRows rows;
    for (const double level : levels) {
      Vector row;
      for (std::size_t j = 0; j < c.move.size(); ++j) row.push_back(level * c.move[j] + 0.3 * static_cast<double>(j));
      rows.push_back(row);
    }
    double mean = 0, squares = 0, length = 0;
    for (const double level : levels) mean += level / static_cast<double>(levels.size());
    for (const double level : levels) squares += (level - mean) * (level - mean);
    for (const double m : c.move) length += m * m;
    const Components components = ComponentsOf(CovarianceOf(rows));
    EXPECT_NEAR(components.eigenvalues[0], squares / static_cast<double>(levels.size() - 1) * length, 1e-12);
    for (std::size_t k = 0; k < components.eigenvalues.size(); ++k) {
      EXPECT_GE(components.eigenvalues[k], 0.0) << k;
      EXPECT_GE(ExplainedShare(components, k), 0.0) << k;
      for (const double loading : components.loadings[k]) EXPECT_FALSE(loading == 0 && std::signbit(loading)) << k;
    }
    EXPECT_EQ(CumulativeShare(components, components.eigenvalues.size() - 1), 1.0);
  }
}

TEST(ComponentsTest, TheSignRuleFlipsWholeVectors) {
  struct Case {
    const char* what;
    SquareMatrix loadings;
    SquareMatrix signedLoadings;
  };
  const Case cases[] = {
      {"a first that sums below 0", {{-0.6, -0.8, 0.1}}, {{0.6, 0.8, -0.1}}},
      {"a first that sums to 0 stays", {{-0.5, 0.5}}, {{-0.5, 0.5}}},
      {"a second falling to the longest term", {{1, 0, 0}, {0.7, 0.1, -0.7}}, {{1, 0, 0}, {-0.7, -0.1, 0.7}}},
      {"a second rising stays", {{1, 0, 0}, {-0.2, 0.9, 0.1}}, {{1, 0, 0}, {-0.2, 0.9, 0.1}}},
      {"a third negative in the middle of five",
       {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, {0.4, 0.1, -0.2, 0.9, 0.5}},
       {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, {-0.4, -0.1, 0.2, -0.9, -0.5}}},
      {"a third of four looks at position 2",
       {{1, 0, 0, 0}, {0, 0, 0, 1}, {0.5, 0.5, -0.5, 0.5}},
       {{1, 0, 0, 0}, {0, 0, 0, 1}, {-0.5, -0.5, 0.5, -0.5}}},
      {"a fourth whose largest is negative",
       {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}, {0.3, -0.8, 0.1, 0.5}},
       {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}, {-0.3, 0.8, -0.1, -0.5}}},
      {"a fourth whose largest ties: the first of them",
       {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}, {0.1, -0.6, 0.6, 0.2}},
       {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}, {-0.1, 0.6, -0.6, -0.2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SquareMatrix loadings = c.loadings;
    SignLoadings(loadings);
    EXPECT_EQ(loadings, c.signedLoadings);
  }
}

// Rows (1, 2), (3, 6), (5, 4): mean (3, 4), centred (-2, -2), (0, 2), (2, 0),
// covariance [[4, 2], [2, 4]] with eigenvalues 6 along (1, 1) and 2 along
// (-1, 1); the scores are the centred rows on those unit vectors.
TEST(ComponentsTest, ASmallSampleByHand) {
  const SampleRows rows = {{1, 2}, {3, 6}, {5, 4}};
  ExpectNear(MeanOf(rows), {3, 4}, 0);
  const SquareMatrix covariance = CovarianceOf(rows);
  EXPECT_EQ(covariance, (SquareMatrix{{4, 2}, {2, 4}}));
  const Components components = ComponentsOf(covariance);
  ExpectNear(components.eigenvalues, {6, 2}, 1e-12);
  const double r = 1 / std::sqrt(2.0);
  ExpectNear(components.loadings[0], {r, r}, 1e-12);
  ExpectNear(components.loadings[1], {-r, r}, 1e-12);
  const SampleRows scores = ScoresOf(rows, MeanOf(rows), components.loadings);
  ASSERT_EQ(scores.size(), 3u);
  ExpectNear(scores[0], {-4 * r, 0}, 1e-12);
  ExpectNear(scores[1], {2 * r, 2 * r}, 1e-12);
  ExpectNear(scores[2], {2 * r, -2 * r}, 1e-12);
}

TEST(ComponentsTest, ChangesAreTakenStepRowsApart) {
  const SampleRows levels = {{1, 10}, {2, 12}, {4, 11}, {7, 15}};
  EXPECT_EQ(ChangesOf(levels, 1), (SampleRows{{1, 2}, {2, -1}, {3, 4}}));
  EXPECT_EQ(ChangesOf(levels, 2), (SampleRows{{3, 1}, {5, 3}}));
  EXPECT_TRUE(ChangesOf(levels, 4).empty());
}

}  // namespace

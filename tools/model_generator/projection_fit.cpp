#include "tools/model_generator/projection_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "recognition/idcard/classifier/idcard_trained_sections.h"

namespace mirrit::modelgen {
namespace {

using Eigen::MatrixXd;
using Eigen::MatrixXf;
using Eigen::VectorXd;

constexpr int kFeatures = static_cast<int>(shared::kFeatureCount);
constexpr int kOutputs = 64;
constexpr int kWeightScale = 8192;  // the engine shifts sums right by 13
constexpr double kMaxOutput = 126.0;
constexpr int kMaxWeight = 32767;
constexpr double kNarrowBoost = 1.3;

// Eigen blocks long products by the cache sizes the processor reports, and
// float sums split into other blocks round differently: the same samples
// would give other weights on another machine. The fit uses fixed sizes
// (those the build machine reports), so every machine generates the same
// model.
void FixProductBlocking() { Eigen::setCpuCacheSizes(32 * 1024, 512 * 1024, 256 * 1024 * 1024); }

VectorXd MeanOf(const CharacterSamples& c) {
  VectorXd mean = VectorXd::Zero(kFeatures);
  for (const auto& f : c.features)
    for (int m = 0; m < kFeatures; ++m) mean[m] += f[m];
  return mean / static_cast<double>(c.features.size());
}

}  // namespace

ProjectionFitResult FitProjection(const std::vector<CharacterSamples>& characters, int within_samples,
                                  const std::vector<double>& weights) {
  FixProductBlocking();
  auto weight = [&](std::size_t i) { return i < weights.size() ? weights[i] : 1.0; };
  double weight_sum = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) weight_sum += weight(i);
  // Class means, and the mean of the class means.
  std::vector<VectorXd> means;
  VectorXd grand = VectorXd::Zero(kFeatures);
  for (const CharacterSamples& c : characters) {
    means.push_back(c.features.empty() ? VectorXd::Zero(kFeatures) : MeanOf(c));
    grand += means.back() * weight(means.size() - 1);
  }
  grand /= weight_sum;

  MatrixXf between_rows(static_cast<Eigen::Index>(characters.size()), kFeatures);
  for (std::size_t i = 0; i < characters.size(); ++i)
    between_rows.row(static_cast<Eigen::Index>(i)) =
        ((means[i] - grand) * std::sqrt(weight(i))).cast<float>().transpose();

  std::vector<Eigen::VectorXf> deviations;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const auto& f = characters[i].features;
    if (f.empty()) continue;
    const std::size_t step = std::max<std::size_t>(1, f.size() / within_samples);
    for (std::size_t s = 0; s < f.size(); s += step) {
      Eigen::VectorXf d(kFeatures);
      for (int m = 0; m < kFeatures; ++m) d[m] = static_cast<float>(f[s][m] - means[i][m]);
      deviations.push_back(d);
    }
  }
  MatrixXf within_rows(static_cast<Eigen::Index>(deviations.size()), kFeatures);
  for (std::size_t i = 0; i < deviations.size(); ++i)
    within_rows.row(static_cast<Eigen::Index>(i)) = deviations[i].transpose();

  MatrixXd sb = (between_rows.transpose() * between_rows).cast<double>() / weight_sum;
  MatrixXd sw = (within_rows.transpose() * within_rows).cast<double>() / static_cast<double>(deviations.size());

  // Keep to directions orthogonal to the mean glyph's features.
  const VectorXd u = grand.normalized();
  const MatrixXd p = MatrixXd::Identity(kFeatures, kFeatures) - u * u.transpose();
  sb = p * sb * p;
  sw = p * sw * p;
  sw.diagonal().array() += 1e-3 * sw.trace() / kFeatures;

  Eigen::GeneralizedSelfAdjointEigenSolver<MatrixXd> solver(sb, sw);
  // Eigenvalues ascend; the last 64 vectors are the most discriminant, and
  // come out whitened (v' Sw v = 1).
  MatrixXd a(kOutputs, kFeatures);
  for (int k = 0; k < kOutputs; ++k) a.row(k) = (p * solver.eigenvectors().col(kFeatures - 1 - k)).transpose();

  // Scale so that no training sample leaves the byte range.
  const MatrixXf at = a.transpose().cast<float>();
  Eigen::VectorXf largest_k = Eigen::VectorXf::Zero(kOutputs);
  for (const CharacterSamples& c : characters) {
    if (c.features.empty()) continue;
    MatrixXf x(static_cast<Eigen::Index>(c.features.size()), kFeatures);
    for (std::size_t s = 0; s < c.features.size(); ++s)
      for (int m = 0; m < kFeatures; ++m) x(static_cast<Eigen::Index>(s), m) = c.features[s][m];
    largest_k = largest_k.cwiseMax((x * at).cwiseAbs().colwise().maxCoeff().transpose());
  }
  // Every output gets the gain that puts the widest output's extreme at
  // kMaxOutput; outputs with a narrower range get up to kNarrowBoost times
  // more, never past their own extreme. More gain spreads the distances over
  // more of the classifier's 512-wide buckets (the final cut keeps whole
  // buckets, then the first 100 classes in class order, so a coarse spread
  // loses high-numbered classes), but the 100th-nearest class must stay
  // below the bucket cap (127 x 512), which bounds the useful gain.
  const double base = kMaxOutput / std::max(static_cast<double>(largest_k.maxCoeff()), 1e-9);
  for (int k = 0; k < kOutputs; ++k) {
    const double own = kMaxOutput / std::max(static_cast<double>(largest_k[k]), 1e-9);
    a.row(k) *= std::min(own, kNarrowBoost * base);
  }
  // The engine's weights are 16-bit: shrink everything if a weight would
  // not fit.
  const double largest_weight = a.cwiseAbs().maxCoeff() * kWeightScale;
  const double scale = std::min(1.0, kMaxWeight / largest_weight);

  ProjectionFitResult result;
  result.scale = base * scale;
  result.weight_bytes.resize(idcard::kProjectionWeightsSize);
  const std::size_t plane = idcard::kProjectionWeightsSize / 2;
  for (int k = 0; k < kOutputs; ++k)
    for (int m = 0; m < kFeatures; ++m) {
      const long w = std::lround(a(k, m) * scale * kWeightScale) + 32768;
      const auto stored = static_cast<std::uint16_t>(std::clamp(w, 0L, 65535L));
      result.weight_bytes[k * kFeatures + m] = static_cast<std::uint8_t>(stored & 0xFF);
      result.weight_bytes[plane + k * kFeatures + m] = static_cast<std::uint8_t>(stored >> 8);
    }
  return result;
}

std::vector<std::uint8_t> ScaledWeights(const std::vector<std::uint8_t>& weight_bytes, double factor) {
  std::vector<std::uint8_t> scaled = weight_bytes;
  const std::size_t plane = weight_bytes.size() / 2;
  for (std::size_t i = 0; i < plane; ++i) {
    const int w = (weight_bytes[i] | weight_bytes[plane + i] << 8) - 32768;
    const auto stored = static_cast<std::uint16_t>(std::clamp(std::lround(w * factor) + 32768, 0L, 65535L));
    scaled[i] = static_cast<std::uint8_t>(stored & 0xFF);
    scaled[plane + i] = static_cast<std::uint8_t>(stored >> 8);
  }
  return scaled;
}

std::vector<shared::GlyphVector> ProjectAll(const std::vector<std::uint8_t>& weight_bytes,
                                            const std::vector<shared::FeatureBlock>& features) {
  const std::size_t plane = idcard::kProjectionWeightsSize / 2;
  MatrixXd w(kFeatures, kOutputs);
  for (int k = 0; k < kOutputs; ++k)
    for (int m = 0; m < kFeatures; ++m)
      w(m, k) = (weight_bytes[k * kFeatures + m] | weight_bytes[plane + k * kFeatures + m] << 8) - 32768;
  MatrixXd x(static_cast<Eigen::Index>(features.size()), kFeatures);
  for (std::size_t s = 0; s < features.size(); ++s)
    for (int m = 0; m < kFeatures; ++m) x(static_cast<Eigen::Index>(s), m) = features[s][m];
  // Integer sums below 2^31: exact in double.
  const MatrixXd sums = x * w;
  std::vector<shared::GlyphVector> vectors(features.size());
  for (std::size_t s = 0; s < features.size(); ++s)
    for (int k = 0; k < kOutputs; ++k) {
      const auto sum = static_cast<long long>(sums(static_cast<Eigen::Index>(s), k));
      const long long v = (sum >> 13) + 128;
      vectors[s][k] = static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : v);
    }
  return vectors;
}

}  // namespace mirrit::modelgen

// The level tool's search, piece by piece: one cluster searched from a board (the step the
// generator's climb repeats about a hundred thousand times for the shipped catalogue), the same
// cluster re-rooted instead of searched again, one set of cars searched backwards from all its won
// boards (the step of the cluster search), and one band of generated 6x6 levels on 1 and 2
// threads. The shipped catalogue's rebuild (`zemlo-levels catalogue --check`) is the sum of such
// bands; its time is the figure to watch, these show where it goes.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelGenerator.h"
#include "game/puzzle/model/SlideGraph.h"

namespace {

// A 6x6 board of 14 cars whose cars make boards up to 31 moves from a win.
constexpr const char* kBoard = ".BCCDD/.BEEEF/AAGH.F/I.GHJJ/I.KKLM/..NNLM";

SlideGraph Graph() {
  const std::optional<CarDataList> level = BoardText::Parse(kBoard, nullptr);
  const std::optional<LevelBoard> board = LevelBoard::Make(*level, nullptr);
  return *SlideGraph::Make(*board, nullptr);
}

void BM_ExploreCluster(benchmark::State& state) {
  const SlideGraph graph = Graph();
  std::size_t boards = 0;
  for (auto _ : state) {
    const LevelCluster c = LevelCluster::Explore(graph, 40'000);
    boards = c.states.size();
    benchmark::DoNotOptimize(c.maxDist);
  }
  state.counters["boards"] = static_cast<double>(boards);
  state.counters["boards/s"] =
      benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExploreCluster)->Unit(benchmark::kMicrosecond);

// Boards the climb searched while making 6x6 levels for the old 201-level catalogue (about one
// in 1,500, taken in order): mostly clusters of hundreds to tens of thousands of boards, many without a won board,
// two past the generator's limit of 40,000. All of them searched in turn, as the climb does, into
// clusters whose memory is reused: the figure that follows the rebuild's time most closely.
const char* const kClimbBoards[] = {
    "JJBB.I/.EEKGI/.AAKGF/..LKGF/C.LDHF/C..DH.", "CCIIEB/FGG.EB/FKDAAB/FKDHJN/.L.HJN/.L.HMM",
    ".DDI.F/KK.I.F/.AA..F/HH.EEJ/BGGG.J/B..CCC", ".BIIGG/.B..FF/.B.AAE/.D...E/.DKKCC/HHJJ..",
    "...GMM/LLFG../B.FAA./BEEEKC/IIDDKC/.HHJJJ", "BBB.FI/HH..FI/MEAACK/ME..CK/L...JJ/L.DDGG",
    "..CCEH/.DDDEH/AAIKB./..IKB./...JFF/GGGJ..", "EE.I../.B.I../.BAAJ./HH..J./CDD.G./CFF.G.",
    "FF..../.G.IID/.GAAJD/..BBJD/...CHH/EE.C..", "JGGGEL/JMM.EL/KAA.ED/K..FHD/K.CFHB/IIC..B",
    "FJJEE./FCCH../AAGH../..GBB./....DL/IIKKDL", "KL.CCC/KLFFBB/KAAMI./GGDMI./..DJJE/.NNHHE",
    "..B.DD/K.B..J/K.AAIJ/LLGGI./MMH.EE/CCHFF.", "IBBEEL/I.MMML/AA..FH/..KKFH/G.JJDD/GCC...",
    "HHL.PP/GJLCCM/GJAAEM/II..EN/DD..BN/FFKKB.", ".KKDDD/JJJLLL/CEAA../CE..HH/CEIIFF/BBGGG.",
    "..HHDD/..J.LB/AAJ.LB/FFFGGB/CKKIII/C..EEE", ".HEEGG/.HFF../AA.MDL/BB.MDL/CKKKJ./C.IIJ.",
    ".HKKK./.HLL../.AACJI/GGGCJI/F.BEEE/F.B.DD", "...CCC/IIIFFF/AAG..D/EEG..D/JH...D/JH..BB",
    "C..HH./C..IM./CAAIMB/DEEFMB/DG.FLK/DGJJLK", "LL.DJJ/II.DG./.CAAG./FCKMEE/FCKM.H/..BBBH",
    "BCFLII/BCFL../BCAAJH/N.DMJH/N.DMEE/.KKGG.", "LLDD../MMMICC/BAAIH./BEJJH./BEFKK./GGF...",
    "NLLLJJ/NIIFFD/..AABD/GGEEBD/M..HCC/M..HKK", "..IDJJ/CCIDG./HKAAG./HK..../BBEE.F/.....F",
    ".EFFDD/.E..../AALB../MILBGG/MICCJK/HHH.JK", "KFFEEE/KLHHBB/KLAADG/..C.DG/..CMMJ/II...J",
    "....../G..FF./GAA..B/..DDCB/EII.CJ/EHHH.J", "CC..LI/BB..LI/FDAALI/FD.JMM/GHHJEE/G..KKK",
    "...CFF/...CKB/AAJ.KB/..J.EI/HDDDEI/H..GGG", ".EGBB./HEG.../HEAALD/HKKCLD/M..CJJ/M.IIFF",
    "FEEE.J/F..DDJ/IAA.GN/ILKKGN/.L.HBB/CCCHMM", "KCCGGH/K..L.H/AAFL../DDF.BB/EEE.J./MMIIJ.",
    "EEE.CF/NNM.CF/AAM.CG/.JHIIG/BJHK../BLLKDD", "..KKHH/.FFBBB/AA..DM/LLCCDM/NG.IIJ/NG.EEJ",
    "KKFFBB/..DJJJ/AAD..H/.....H/GGGICE/...ICE", "D.IIH./D.F.HG/..FAAG/EEEB.G/..LBKK/CCLJJ.",
    "JKKD.L/J.ED.L/AAECGB/F..CGB/FM..I./FMHHI.",
};

void BM_ExploreClimbBoards(benchmark::State& state) {
  std::vector<SlideGraph> graphs;
  for (const char* text : kClimbBoards) {
    const std::optional<CarDataList> level = BoardText::Parse(text, nullptr);
    const std::optional<LevelBoard> board = LevelBoard::Make(*level, nullptr);
    graphs.push_back(*SlideGraph::Make(*board, nullptr));
  }
  LevelCluster cluster;
  std::size_t boards = 0;
  for (auto _ : state) {
    boards = 0;
    for (const SlideGraph& graph : graphs) {
      LevelCluster::Explore(graph, 40'000, cluster);
      boards += cluster.states.size();
      benchmark::DoNotOptimize(cluster.maxDist);
    }
  }
  state.counters["boards"] = static_cast<double>(boards);
  state.counters["boards/s"] =
      benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExploreClimbBoards)->Unit(benchmark::kMillisecond);

void BM_RerootCluster(benchmark::State& state) {
  const LevelCluster c = LevelCluster::Explore(Graph(), 40'000);
  for (auto _ : state) {
    const LevelCluster r = c.Reroot(c.hardest);
    benchmark::DoNotOptimize(r.maxDist);
  }
  state.counters["boards"] = static_cast<double>(c.states.size());
}
BENCHMARK(BM_RerootCluster)->Unit(benchmark::kMicrosecond);

void BM_ClusterFromWonBoards(benchmark::State& state) {
  const SlideGraph graph = Graph();
  std::size_t boards = 0;
  int moves = 0;
  for (auto _ : state) {
    const LevelCluster c = LevelCluster::FromWon(graph, 8'000'000);
    boards = c.states.size();
    moves = c.maxDist;
    benchmark::DoNotOptimize(moves);
  }
  state.counters["boards"] = static_cast<double>(boards);
  state.counters["moves"] = moves;
}
BENCHMARK(BM_ClusterFromWonBoards)->Unit(benchmark::kMicrosecond);

// Two 6x6 levels of 25 to 30 moves from a fixed seed, on 1 and 2 threads: the same levels, found
// sooner on two.
void BM_GenerateBand6x6(benchmark::State& state) {
  for (auto _ : state) {
    LevelGenerator generator(20251223);
    generator.SetJobs(static_cast<int>(state.range(0)));
    const std::vector<CarDataList> levels = generator.Many(GenerateBand{6, 25, 30}, 2, nullptr);
    benchmark::DoNotOptimize(levels.size());
  }
}
BENCHMARK(BM_GenerateBand6x6)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

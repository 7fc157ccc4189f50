// The bench suite natively and as WebAssembly under this same node, side by
// side: the engine's searches (hopjig-tool bench) and the same searches inside
// the game's hooks with the page's Asyncify turns (hopjig-ingame-bench).
//   node tools/web/bench.mjs NATIVE_BUILD WASM_BUILD [LEVEL] [RUNS]
import { execFileSync } from 'node:child_process';
import path from 'node:path';

const [nativeBuild = 'build', wasmBuild = 'build-wasm', level = '4', runs = '5'] =
  process.argv.slice(2);
const node = process.execPath;

// The fastest of `runs` runs: the total seconds a command's last lines report.
function best(command, args, pattern) {
  let fastest = Infinity;
  let evals = '';
  for (let i = 0; i < Number(runs); ++i) {
    const out = execFileSync(command, args, { encoding: 'utf8' });
    const match = out.match(pattern);
    if (!match) throw new Error(`no total in the output of ${command} ${args.join(' ')}`);
    evals = match[1];
    fastest = Math.min(fastest, Number(match[2]));
  }
  return { evals, seconds: fastest };
}

const wasm = (name) => [['--no-experimental-fetch', path.join(wasmBuild, name)]];
const total = /total evals (\d+) seconds ([\d.]+)/;
const inGame = /total evals (\d+) bench [\d.]+ s \([^)]*\) in-game ([\d.]+) s/;
const rows = [
  ['bench, native', best(path.join(nativeBuild, 'hopjig-tool'), ['bench', level], total)],
  ['bench, WebAssembly', best(node, [...wasm('hopjig-tool.js')[0], 'bench', level], total)],
  ['in the game, native', best(path.join(nativeBuild, 'hopjig-ingame-bench'), [level, '1'], inGame)],
  ['in the game, WebAssembly', best(node, [...wasm('hopjig-ingame-bench.js')[0], level, '1'], inGame)],
];
console.log(`level ${level}, best of ${runs} runs, node ${process.version}`);
for (const [name, { evals, seconds }] of rows) {
  console.log(`${name.padEnd(26)} evals ${evals.padStart(9)}  ${seconds.toFixed(3)} s`);
}
console.log(`WebAssembly / native: bench ${(rows[1][1].seconds / rows[0][1].seconds).toFixed(2)}x,` +
            ` in the game ${(rows[3][1].seconds / rows[2][1].seconds).toFixed(2)}x`);

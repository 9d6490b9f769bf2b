// The web build played through its page as a player, at two phone sizes: the page loads with no
// console error, the login and the menu show, a puzzle is solved, a game against the computer
// gets the computer's answer (its worker thread runs), and after a reload the gold, the solved
// puzzle and the finished game are still there; a touch tap moves a piece. A page served
// without the isolation headers says what is missing. Shots go to build-web/shots/.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {bareUrl, baseUrl, launch, openPage, piecePlaces, pref, probe, rectOf,
        shot, shotDir, sleep, started, tap, until, waitFor} from './page.mjs';

fs.mkdirSync(shotDir, {recursive: true});

for (const [width, height] of [[390, 844], [540, 960]]) {
  const size = `${width}x${height}`;
  test(`a player's session in the browser at ${size}`, {timeout: 240000}, async (t) => {
    const browser = await launch();
    t.after(() => browser.close());
    const page = await openPage(browser, width, height);
    await page.goto(baseUrl, {waitUntil: 'load'});
    await started(page);

    await t.test('the login shows, then the menu', async () => {
      await waitFor(page, 'AccountBtn');
      await sleep(800);
      await shot(page, `login-${size}`);
      await tap(page, 'AccountBtn');
      await waitFor(page, 'AIBtn', 30000);
      await sleep(800);
      await shot(page, `menu-${size}`);
    });

    const goldBefore = Number(await pref(page, 'Mygold') ?? 100);

    await t.test('the first puzzle is solved', async () => {
      await tap(page, 'CanjuBtn');
      await tap(page, 'ButtonLeve1');
      await tap(page, 'ButtonSure');
      await waitFor(page, 'ImagePos_11_7');
      await sleep(1500);  // the table is set up and the player is to move
      await tap(page, 'ImagePos_11_7');
      await tap(page, 'ImagePos_8_7');
      await waitFor(page, 'WinOrLoss(Clone)/Content/BackBtn', 10000);
      await sleep(600);
      await shot(page, `puzzle-solved-${size}`);
      assert.equal(await pref(page, 'CanJuLevelValue0'), '2', 'puzzle 1 is solved');
      assert.equal(Number(await pref(page, 'Mygold')), goldBefore + 10, 'its reward is paid');
      assert.ok((await probe(page, 'games')).count >= 1, 'the game is in the games table');
      await tap(page, 'WinOrLoss(Clone)/Content/BackBtn');
      await tap(page, 'BackMenuPanelBtn');  // the menu reopens the puzzle list; back home
      await waitFor(page, 'AIBtn', 20000);
    });

    await t.test('the computer answers a move (its search runs on a worker thread)', async () => {
      await tap(page, 'AIBtn');
      await waitFor(page, 'OnClickStart');
      await sleep(300);
      await tap(page, 'OnClickStart');
      await sleep(1000);
      const before = await piecePlaces(page, 'Black');
      await tap(page, 'Image_RedItem_Pao2');
      await tap(page, 'ImagePos_7_10');  // the central cannon
      await until('the computer to answer', async () => (await piecePlaces(page, 'Black')) !== before,
                  20000);
      await sleep(800);
      await shot(page, `computer-answered-${size}`);
      await tap(page, 'exit');
      await tap(page, 'BtnSure');
      await waitFor(page, 'AIBtn', 20000);
    });

    const saved = {
      gold: await pref(page, 'Mygold'),
      puzzle: await pref(page, 'CanJuLevelValue0'),
      games: (await probe(page, 'games')).count,
    };

    await t.test('a reload keeps the gold, the solved puzzle and the finished games', async () => {
      assert.equal(saved.puzzle, '2');
      assert.ok(saved.games >= 1);
      await page.evaluate(() => Module.xqWhenSaved());
      assert.equal(await page.evaluate(() => document.body.dataset.saved), 'yes');
      await page.reload({waitUntil: 'load'});
      await started(page);
      await waitFor(page, 'AIBtn', 30000);  // a known player goes through the login by itself
      await sleep(800);
      await shot(page, `after-reload-${size}`);
      assert.equal(await pref(page, 'Mygold'), saved.gold);
      assert.equal(await pref(page, 'CanJuLevelValue0'), saved.puzzle);
      assert.equal((await probe(page, 'games')).count, saved.games);
    });

    await t.test('a touch tap lifts a piece and moves it where the finger lands', async () => {
      await tap(page, 'DoubleBtn');
      await waitFor(page, 'Image_RedItem_Pao2');
      await sleep(1200);
      const target = await rectOf(page, 'ImagePos_7_10');
      await tap(page, 'Image_RedItem_Pao2');
      await tap(page, 'ImagePos_7_10');
      await sleep(1200);
      const piece = await rectOf(page, 'Image_RedItem_Pao2');
      const centre = (r) => [r.x + r.w / 2, r.y + r.h / 2];
      const [px, py] = centre(piece), [tx, ty] = centre(target);
      assert.ok(Math.abs(px - tx) < 3 && Math.abs(py - ty) < 3,
                `the cannon stands on the tapped point (${px},${py} against ${tx},${ty})`);
      await shot(page, `touch-moved-${size}`);
    });

    assert.deepEqual(page.errors, [], 'no console error');
  });
}

test('a second tab of the same browser is told the game is open in the first', {timeout: 120000},
     async (t) => {
       const browser = await launch();
       t.after(() => browser.close());
       const first = await openPage(browser, 390, 844);
       await first.goto(baseUrl, {waitUntil: 'load'});
       await started(first);
       const second = await first.context.newPage();
       await second.setViewport({width: 390, height: 844, isMobile: true, hasTouch: true});
       await second.goto(baseUrl, {waitUntil: 'load'});
       const text = await until('the message', () => second.evaluate(() => {
         const m = document.getElementById('message');
         return m && getComputedStyle(m).display !== 'none' ? m.innerText : '';
       }));
       assert.match(text, /另一个标签页/);
       assert.equal(await second.evaluate(() => typeof Module._xq_probe), 'undefined',
                    'the second tab does not start the game');
       await shot(second, 'second-tab-390x844');
     });

test('a page served without the isolation headers says what is missing', {skip: !bareUrl},
     async (t) => {
       const browser = await launch();
       t.after(() => browser.close());
       const page = await openPage(browser, 390, 844);
       await page.goto(bareUrl, {waitUntil: 'load'});
       const text = await until('the message', () => page.evaluate(() => {
         const m = document.getElementById('message');
         return m && getComputedStyle(m).display !== 'none' ? m.innerText : '';
       }));
       assert.match(text, /Cross-Origin-Opener-Policy: same-origin/);
       assert.match(text, /Cross-Origin-Embedder-Policy: require-corp/);
       await shot(page, 'not-isolated-390x844');
     });

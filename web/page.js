// The page around the program: its output, its end, the buttons, and what
// the tests ask of it through the URL.
"use strict";

const canvas = document.getElementById("canvas");
const message = document.getElementById("message");
const buttons = document.querySelectorAll("#buttons button");
const parameters = new URLSearchParams(location.search);

// Shows `headline`, and under it `detail`, in place of the canvas; the
// buttons go out of use.
function showInsteadOfTheCanvas(headline, detail) {
  const strong = document.createElement("strong");
  strong.textContent = headline;
  message.replaceChildren(strong);
  if (detail) {
    const small = document.createElement("small");
    small.textContent = detail;
    message.append(small);
  }
  message.hidden = false;
  canvas.hidden = true;
  for (const button of buttons) button.disabled = true;
}

const errors = [];

var Module = {
  canvas: canvas,
  print: (line) => console.log(line),
  printErr: (line) => {
    errors.push(line);
    console.warn(line);
  },
  preRun: [() => {
    // A test's scripted run (keys at frame numbers, frames kept by number),
    // and the rate without the pace, for measuring.
    if (parameters.has("script")) ENV.TINYGL_WEB_SCRIPT = parameters.get("script");
    if (parameters.has("unpaced")) ENV.vblank_mode = "0";
  }],
  onExit: (status) => {
    document.body.dataset.ended = String(status);
    if (parameters.has("script")) return;
    const reason = errors.length > 0 ? errors[errors.length - 1] : "exit status " + status;
    if (status === 0) {
      showInsteadOfTheCanvas("The demo has ended.", "Reload the page to start it again.");
    } else if (reason.includes("no OpenGL")) {
      showInsteadOfTheCanvas("The demo needs WebGL 2, which this browser does not give the page.", reason);
    } else {
      showInsteadOfTheCanvas("The demo could not start.", reason);
    }
  },
};

// exit() ends the program's own calls with an ExitStatus thrown through
// them: that is the program ending, not a fault of the page.
window.addEventListener("error", (event) => {
  if (event.error && event.error.name === "ExitStatus") event.preventDefault();
});

// The buttons send the codes of their keys, as the keys do, and hand the
// keyboard back to the canvas.
for (const button of buttons) {
  button.addEventListener("click", () => {
    // Until the program runs, there is nothing to press the key in.
    if (Module.calledRun) Module._plenaraPressKey(Number(button.dataset.code));
    canvas.focus();
  });
}

canvas.focus();

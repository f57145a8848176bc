// The picture drawn through WebGL: the palette indices are a texture, and
// every canvas pixel is worked out by the fragment shader, so a frame sends
// only the rows that changed. The canvas is either the picture's own size
// (the page's style scales it) or the sharp area in device pixels, where
// each canvas pixel is the area-weighted mix of the picture pixels it
// covers: a point keeps its brightness wherever it lands.
'use strict';

window.spinGlRenderer = (() => {
  const vertexShader = `#version 300 es
    void main() {
      vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
      gl_Position = vec4(corner, 0.0, 1.0);
    }`;

  // Along each axis, output position j covers source positions
  // [j, j + 1) * source / out; counted in 1 / out of a source pixel, that is
  // [j * source, (j + 1) * source), and source position s is
  // [s * out, (s + 1) * out). A source pixel's share, in 256ths, is the
  // running total of the stretch covered up to its end, rounded half up,
  // less the total before it: the shares sum to exactly 256. Each source
  // pixel is looked up in the palette first; the weighted channels (shares
  // of both axes, in 65536ths) are summed in integers and rounded once, as
  // the native hosts' scaler does.
  function runningShare(upTo, begin, span) {
    return Math.floor((512 * (upTo - begin) + span) / (2 * span));
  }

  // Where the picture is at least as large as the source, an output
  // position mixes at most two source positions: the first and its share
  // (the next one has the rest), one texel a position of an axis table.
  function axisTable(source, out, table) {
    for (let j = 0; j < out; j += 1) {
      const begin = j * source;
      const first = Math.floor(begin / out);
      table[2 * j] = first;
      table[2 * j + 1] = runningShare(Math.min((first + 1) * out, begin + source), begin, source);
    }
  }

  const fragmentShader = `#version 300 es
    precision highp float;
    precision highp int;
    precision highp usampler2D;
    uniform usampler2D indices;
    uniform usampler2D columns;
    uniform usampler2D rows;
    uniform uvec3 colours[16];
    uniform ivec2 outSize;
    uniform bool shrinking;
    out vec4 colour;

    uvec3 at(int x, int y) {
      return colours[texelFetch(indices, ivec2(x, y), 0).r & 15u];
    }

    // Two taps an axis, from the tables.
    uvec3 growing(ivec2 pixel, ivec2 source) {
      uvec2 column = texelFetch(columns, ivec2(pixel.x, 0), 0).rg;
      uvec2 row = texelFetch(rows, ivec2(pixel.y, 0), 0).rg;
      ivec2 first = ivec2(int(column.x), int(row.x));
      ivec2 next = min(first + 1, source - 1);
      uvec2 share = uvec2(column.y, row.y);
      uvec2 rest = 256u - share;
      return (at(first.x, first.y) * share.x + at(next.x, first.y) * rest.x) * share.y +
             (at(first.x, next.y) * share.x + at(next.x, next.y) * rest.x) * rest.y;
    }

    uint runningShare(int upTo, int begin, int span) {
      return uint((512 * (upTo - begin) + span) / (2 * span));
    }

    uint share(int s, int out_, int begin, int end, int span) {
      return runningShare(min((s + 1) * out_, end), begin, span) -
             runningShare(max(s * out_, begin), begin, span);
    }

    // Any number of taps, worked out here.
    uvec3 anySize(ivec2 pixel, ivec2 source) {
      ivec2 begin = pixel * source;
      ivec2 end = begin + source;
      uvec3 sum = uvec3(0u);
      for (int y = begin.y / outSize.y; y * outSize.y < end.y; ++y) {
        uint rowShare = share(y, outSize.y, begin.y, end.y, source.y);
        for (int x = begin.x / outSize.x; x * outSize.x < end.x; ++x) {
          sum += at(x, y) * (rowShare * share(x, outSize.x, begin.x, end.x, source.x));
        }
      }
      return sum;
    }

    void main() {
      ivec2 source = textureSize(indices, 0);
      ivec2 pixel = ivec2(int(gl_FragCoord.x), outSize.y - 1 - int(gl_FragCoord.y));
      uvec3 sum = shrinking ? anySize(pixel, source) : growing(pixel, source);
      colour = vec4(vec3((sum + 32768u) >> 16) / 255.0, 1.0);
    }`;

  // WebGL drawn in software costs more than it saves: the picture is read
  // back for every frame.
  function inSoftware() {
    const probe = document.createElement('canvas').getContext('webgl2');
    if (!probe) return true;
    const info = probe.getExtension('WEBGL_debug_renderer_info');
    const name = info ? String(probe.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
    probe.getExtension('WEBGL_lose_context')?.loseContext();
    return /swiftshader|llvmpipe|software/i.test(name);
  }

  function compiled(gl) {
    const program = gl.createProgram();
    for (const [type, source] of [[gl.VERTEX_SHADER, vertexShader], [gl.FRAGMENT_SHADER, fragmentShader]]) {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
        console.warn(`WebGL shader: ${gl.getShaderInfoLog(shader)}`);
        return null;
      }
      gl.attachShader(program, shader);
    }
    gl.linkProgram(program);
    return gl.getProgramParameter(program, gl.LINK_STATUS) ? program : null;
  }

  // The program, textures and uniforms on gl; null where the shaders do
  // not compile.
  function made(gl) {
    const program = compiled(gl);
    if (!program) return null;
    gl.useProgram(program);
    gl.disable(gl.DITHER);
    gl.enable(gl.SCISSOR_TEST);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    const texture = (unit, name) => {
      const made = gl.createTexture();
      gl.activeTexture(gl.TEXTURE0 + unit);
      gl.bindTexture(gl.TEXTURE_2D, made);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.uniform1i(gl.getUniformLocation(program, name), unit);
      return made;
    };
    texture(0, 'indices');
    texture(1, 'columns');
    texture(2, 'rows');
    const uniform = (name) => gl.getUniformLocation(program, name);
    return { outSize: uniform('outSize'), shrinking: uniform('shrinking'), colours: uniform('colours') };
  }

  // A renderer on canvas, or null where WebGL 2 cannot draw there. A lost
  // context (the GPU reset, or the browser reclaiming it) draws nothing
  // until it comes back; then everything is made again and the last
  // picture drawn whole.
  function create(canvas) {
    const gl = canvas.getContext('webgl2', {
      alpha: false, antialias: false, depth: false, stencil: false, preserveDrawingBuffer: true,
    });
    if (!gl) return null;
    let uniforms = made(gl);
    if (!uniforms) return null;
    const colourBytes = new Uint32Array(48); // red, green, blue of each colour
    // The axis tables for the largest picture drawn.
    const columnTable = new Uint16Array(2 * 4096);
    const rowTable = new Uint16Array(2 * 4096);

    let source = [0, 0]; // the index texture's size; 0 before the first picture
    let wanted = null; // [width, height] of the sharp area, or null for the picture's size
    let sizedTo = [0, 0]; // the canvas's size as last set
    let drawn = [0, 0]; // its drawing buffer
    let lost = false;
    // The picture as drawn, to draw again after a loss: the heap may have
    // moved on to a picture the page does not show (the end of a run).
    let shown = new Uint8Array(0);
    let shownSize = [0, 0];

    // The canvas at the size wanted; true when it was made anew (and so
    // must be drawn whole).
    function sized() {
      const [width, height] = wanted || source;
      if (width === 0 || (sizedTo[0] === width && sizedTo[1] === height)) return false;
      sizedTo = [width, height];
      canvas.width = width;
      canvas.height = height;
      // A buffer larger than the browser allows comes smaller.
      drawn = [gl.drawingBufferWidth, gl.drawingBufferHeight];
      gl.viewport(0, 0, drawn[0], drawn[1]);
      tabled();
      return true;
    }

    // The axis tables and sizes for the source and the drawing buffer.
    function tabled() {
      const [width, height] = drawn;
      gl.uniform2i(uniforms.outSize, width, height);
      const shrunk = width < source[0] || height < source[1] || width > 4096 || height > 4096;
      gl.uniform1i(uniforms.shrinking, shrunk ? 1 : 0);
      if (shrunk || source[1] === 0) return;
      axisTable(source[0], width, columnTable);
      axisTable(source[1], height, rowTable);
      for (const [unit, table, size] of [[1, columnTable, width], [2, rowTable, height]]) {
        gl.activeTexture(gl.TEXTURE0 + unit);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RG16UI, size, 1, 0, gl.RG_INTEGER, gl.UNSIGNED_SHORT, table, 0);
      }
    }

    // Canvas rows reading source rows [top, bottom), all of them when all.
    function paint(top, bottom, all) {
      if (source[1] === 0) return;
      const [width, height] = drawn;
      const first = all ? 0 : Math.floor((top * height) / source[1]);
      const end = all ? height : Math.min(height, Math.ceil((bottom * height) / source[1]));
      if (end <= first) return;
      gl.scissor(0, height - end, width, end - first);
      gl.drawArrays(gl.TRIANGLES, 0, 3);
    }

    function draw(heap, pixels, colours, newColours, width, rows, top, bottom) {
      if (shown.length !== width * rows) {
        shown = new Uint8Array(width * rows);
        [top, bottom] = [0, rows];
      }
      shownSize = [width, rows];
      if (bottom > top) shown.set(heap.subarray(pixels + top * width, pixels + bottom * width), top * width);
      if (newColours) {
        for (let i = 0; i < 48; i += 1) colourBytes[i] = heap[colours + 4 * Math.floor(i / 3) + (i % 3)];
      }
      if (!lost) upload(newColours, width, rows, top, bottom);
    }

    function upload(newColours, width, rows, top, bottom) {
      let all = newColours;
      if (source[0] !== width || source[1] !== rows) {
        source = [width, rows];
        gl.activeTexture(gl.TEXTURE0);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8UI, width, rows, 0, gl.RED_INTEGER, gl.UNSIGNED_BYTE, null);
        all = true;
        if (!sized()) tabled();
      } else if (sized()) {
        all = true;
      }
      if (bottom > top) {
        gl.activeTexture(gl.TEXTURE0);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, top, width, bottom - top, gl.RED_INTEGER,
          gl.UNSIGNED_BYTE, shown, top * width);
      }
      if (newColours) gl.uniform3uiv(uniforms.colours, colourBytes);
      paint(top, bottom, all);
    }

    // Without preventDefault the browser would not give the context back.
    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();
      lost = true;
    });
    canvas.addEventListener('webglcontextrestored', () => {
      uniforms = made(gl);
      if (!uniforms) return;
      lost = false;
      sizedTo = [0, 0];
      source = [0, 0];
      const [width, rows] = shownSize;
      if (rows > 0) upload(true, width, rows, 0, rows);
    });

    return {
      kind: 'webgl',
      rgba: false,
      // size: [width, height] in device pixels to fill sharply, or null
      // for the picture's own size.
      show(size) {
        wanted = size;
        if (!lost && sized()) paint(0, 0, true);
      },
      draw,
    };
  }

  return { create, inSoftware };
})();
